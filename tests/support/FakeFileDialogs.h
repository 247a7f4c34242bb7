#pragma once

#include "platform/FileDialogs.h"

#include <deque>
#include <functional>
#include <vector>

namespace zonarium::test {

// Answers file dialogs without a person: the next queued answer, else Cancel. Every request
// is kept so a test can see how each dialog was set up.
class FakeFileDialogs final : public FileDialogs
{
public:
    void choose(const QString& path, int filterIndex = 0)
    {
        m_answers.push_back(FileDialogAnswer{path, filterIndex});
    }
    void cancelNext() { m_answers.push_back(std::nullopt); }
    // Runs while each dialog is up, before it is answered.
    void whileShown(std::function<void()> action) { m_whileShown = std::move(action); }
    const std::vector<FileDialogRequest>& asked() const { return m_asked; }

    std::optional<FileDialogAnswer> show(QWidget*, const FileDialogRequest& request) override
    {
        m_asked.push_back(request);
        if (m_whileShown) {
            m_whileShown();
        }
        if (m_answers.empty()) {
            return std::nullopt;
        }
        const std::optional<FileDialogAnswer> answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }

private:
    std::deque<std::optional<FileDialogAnswer>> m_answers;
    std::vector<FileDialogRequest> m_asked;
    std::function<void()> m_whileShown;
};

} // namespace zonarium::test
