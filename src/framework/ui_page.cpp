#include "framework/ui_page.h"

void UIPage::OnReceiveData(const PageArgs& /*data*/) {}

void UIPage::Refresh(const PageArgs& /*data*/) {}

void UIPage::OnUIMessage(UIMessageType /*type*/, const std::string& /*name*/) {}
