#pragma once

#include "support/TestPlatform.h"

#include <benchmark/benchmark.h>

namespace zonarium::bench {

// The window's services in a benchmark: the tests' fakes, so that nothing a benchmark runs
// ever waits for a person (a real file dialog or message box would wait for ever).
class BenchPlatform final
{
public:
    Platform make() { return m_fakes.make(); }

    // A window that asked anything measured the question too, not the work: the run is
    // reported as an error.
    void requireNoQuestion(benchmark::State& state) const
    {
        if (!m_fakes.messageBoxes->asked().empty()) {
            state.SkipWithError(qPrintable(QStringLiteral("a message box was shown: ") +
                                           m_fakes.messageBoxes->asked().front().text));
        } else if (!m_fakes.fileDialogs->asked().empty()) {
            state.SkipWithError(qPrintable(QStringLiteral("a file dialog was shown: ") +
                                           m_fakes.fileDialogs->asked().front().title));
        }
    }

    // A command that asks first, measured for its work: the question is answered at once.
    void answerNextQuestion(MsgResult answer) { m_fakes.messageBoxes->setNextAnswer(answer); }

private:
    test::TestPlatform m_fakes;
};

} // namespace zonarium::bench
