// Every file of the corpus, loaded by the window and saved again, gives exactly the bytes kept
// beside it: a change of code that alters what the program writes shows here, file by file.
// ZONARIUM_WRITE_EXPECTED=1 writes the expected files anew (for a change that means to).
#include "MainWindowFixture.h"

#include <QDir>

using namespace Qt::StringLiterals;
using namespace zonarium;

namespace {

const QString Corpus = QStringLiteral(QT_TESTCASE_SOURCEDIR "/settings-corpus");

class SettingsCorpus : public test::MainWindowFixture
{
protected:
    bool startsAtOnce() const override { return false; }
};

TEST_F(SettingsCorpus, EachFileLoadedAndSavedGivesItsExpectedBytes)
{
    const QStringList files = QDir(Corpus).entryList({u"*.ini"_s}, QDir::Files, QDir::Name);
    ASSERT_GE(files.size(), 5);
    const bool writeExpected = qEnvironmentVariableIntValue("ZONARIUM_WRITE_EXPECTED") == 1;
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        startWithBytes(fileBytes(Corpus + u'/' + name));
        window->saveSettings();
        const QByteArray saved = fileBytes(settingsPath());
        window.reset();
        const QString expected = Corpus + u"/expected/"_s + name;
        if (writeExpected) {
            writeFile(expected, saved);
        }
        EXPECT_EQ(saved, fileBytes(expected));
    }
}

} // namespace
