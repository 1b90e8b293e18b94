#pragma once
// A message box for the child's grown-up: traced, and shown by whoever presents it.
//
// Headless runs and tests only trace it; the window installs a presenter that shows a real box.
//
//     bw::messageBox("AdColony ad Available", "AdColony ad Available");
#include <functional>
#include <string>

namespace bw {

using MessageBoxPresenter = std::function<void(const std::string& text, const std::string& title)>;

/// Traced as "message" {text, title}, then handed to the presenter, if one is set.
void messageBox(const std::string& text, const std::string& title);

/// Installs the function that shows message boxes; an empty function removes it.
void setMessageBoxPresenter(MessageBoxPresenter presenter);

}  // namespace bw
