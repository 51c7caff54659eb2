#pragma once
// The child windows of the four document templates. Each window kind enters its
// frame and view here once it exists; a kind left out makes no template.
class CKadroApp;

void RegisterAppWindows(CKadroApp& app);
