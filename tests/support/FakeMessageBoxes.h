#pragma once

#include "platform/MessageBoxes.h"

#include <deque>
#include <functional>
#include <vector>

namespace zonarium::test {

// Answers message boxes without a person: the next queued answer, else the default button
// (except where that would repeat the question for ever).
class FakeMessageBoxes final : public MessageBoxes
{
public:
    void setNextAnswer(MsgResult answer) { m_answers.push_back(answer); }
    // Runs while each box is up, before it is answered, as a person might act meanwhile.
    void whileShown(std::function<void()> action) { m_whileShown = std::move(action); }
    const std::vector<MsgBoxRequest>& asked() const { return m_asked; }

    MsgResult show(QWidget*, const MsgBoxRequest& request) override
    {
        m_asked.push_back(request);
        if (m_whileShown) {
            m_whileShown();
        }
        if (!m_answers.empty()) {
            const MsgResult answer = m_answers.front();
            m_answers.pop_front();
            return answer;
        }
        return defaultAnswer(request);
    }

private:
    static MsgResult defaultAnswer(const MsgBoxRequest& request)
    {
        const bool second = request.defaultButton == 1;
        switch (request.buttons) {
        case MsgButtons::Ok:
            return MsgResult::Ok;
        case MsgButtons::OkCancel:
            return second ? MsgResult::Cancel : MsgResult::Ok;
        case MsgButtons::YesNo:
            return second ? MsgResult::No : MsgResult::Yes;
        case MsgButtons::YesNoCancel:
            return request.defaultButton == 2 ? MsgResult::Cancel
                                              : (second ? MsgResult::No : MsgResult::Yes);
        case MsgButtons::RetryCancel:
            return second ? MsgResult::Cancel : MsgResult::Retry;
        case MsgButtons::RetryCloseAnyway:
            // Retry must be queued: unasked, a save that keeps failing would ask for ever.
            return MsgResult::CloseAnyway;
        }
        return MsgResult::Ok;
    }

    std::deque<MsgResult> m_answers;
    std::function<void()> m_whileShown;
    std::vector<MsgBoxRequest> m_asked;
};

} // namespace zonarium::test
