#include "fight/show_info_page.h"

ShowInfoPage::ShowInfoPage() = default;
ShowInfoPage::~ShowInfoPage() = default;

void ShowInfoPage::Awake() {}
void ShowInfoPage::Start() {}
void ShowInfoPage::Update() {}
void ShowInfoPage::OnReceiveData(const PageArgs& /*data*/) {}
void ShowInfoPage::OnUIMessage(UIMessageType /*type*/, const std::string& /*pageName*/) {}
void ShowInfoPage::refreshUI() {}
