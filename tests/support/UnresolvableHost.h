#pragma once

#include <QString>

namespace zonarium::test {

// A host name no lookup can find, looked up without a query leaving this machine: its first
// label is longer than the 63 bytes DNS allows, so the resolver refuses it before sending.
inline QString unresolvableHost()
{
    return QString(64, u'x') + QStringLiteral(".invalid");
}

} // namespace zonarium::test
