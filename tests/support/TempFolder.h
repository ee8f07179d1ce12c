#pragma once

#include <QString>
#include <QTemporaryDir>

namespace testsupport {

// A folder of its own for one test, removed afterwards unless
// SIOPE_KEEP_TEST_FILES is set (to look at what a failing test wrote).
class TempFolder
{
public:
    TempFolder();
    QString path() const;
    QString file(const QString &name) const; // path() + "/" + name

private:
    QTemporaryDir m_dir;
};

// The loopback server the tests use, as SIOPE_TEST_SERVER gives it: "host"
// or "host/port" (scripts/test.sh starts one of the tests' own and sets
// "localhost/PORT"); empty when the tests run without one (server-mode
// tests then skip).
QString testServer();

} // namespace testsupport
