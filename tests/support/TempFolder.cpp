/*
 * Wraps a QTemporaryDir whose automatic removal is turned off when SIOPE_KEEP_TEST_FILES is set to
 * a non-empty value.
 */
#include "support/TempFolder.h"

namespace testsupport {

TempFolder::TempFolder()
{
    m_dir.setAutoRemove(qEnvironmentVariableIsEmpty("SIOPE_KEEP_TEST_FILES"));
}

QString TempFolder::path() const
{
    return m_dir.path();
}

QString TempFolder::file(const QString &name) const
{
    return m_dir.path() + QLatin1Char('/') + name;
}

QString testServer()
{
    return qEnvironmentVariable("SIOPE_TEST_SERVER");
}

} // namespace testsupport
