/*
 * A clock that stands still at a fixed time until a test sets another one.
 */
#pragma once

#include "platform/Clock.h"

namespace zonarium::test {

class FakeClock final : public Clock
{
public:
    QDateTime now() const override { return m_now; }
    void set(const QDateTime& now) { m_now = now; }

private:
    QDateTime m_now{QDate(2026, 12, 13), QTime(10, 15, 32)};
};

} // namespace zonarium::test
