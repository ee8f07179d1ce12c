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

// The loopback server the test script starts ("localhost"), or empty when
// the tests run without one (server-mode tests then skip).
QString testServer();

} // namespace testsupport
