#pragma once

// Registers the sound components for templates: AlwaysAdHere and
// MouseClickSender.
void RegisterSoundTypes();
