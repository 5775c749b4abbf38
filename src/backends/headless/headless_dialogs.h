#pragma once
// The settings dialogs of a headless run: answered from the input file in
// order, and what each showed and did is printed to stderr.

#include <cstddef>
#include <ostream>
#include <vector>

#include "backends/headless/input_script.h"
#include "platform/settings_dialogs.h"

namespace veskar {

class HeadlessDialogs : public SettingsDialogs {
public:
    HeadlessDialogs(std::vector<ConfigDialogAnswer> configAnswers, std::vector<NameDialogAnswer> nameAnswers,
                    std::ostream* out = nullptr);

    void showConfigDialog(ConfigDialogController& controller) override;
    void showNameDialog(NameEntryController& controller) override;

    int configShown() const { return configShown_; }
    int nameShown() const { return nameShown_; }

private:
    std::ostream& out();

    std::vector<ConfigDialogAnswer> configAnswers_;
    std::vector<NameDialogAnswer> nameAnswers_;
    std::ostream* out_;
    std::size_t nextConfig_ = 0;
    std::size_t nextName_ = 0;
    int configShown_ = 0;
    int nameShown_ = 0;
};

} // namespace veskar
