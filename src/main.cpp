#include "Common/Widgets/modalseam.h"
#include "Common/Widgets/replaceimportedfile.h"
#include "Common/Widgets/windowfit.h"
#include "Common/debuglog.h"
#include "Common/runtimesettings.h"
#include "DataHandler/colormap.h"
#include "GUI/mainwindow.h"
#include "patterndatabase.h"

#include <QApplication>
#include <QtDebug>
#include <memory>

int main(int argc, char* argv[])
{
    RuntimeSettings::RestartWithRuntimeSettings(argv);
    DebugLog::Install();
    QApplication app(argc, argv);
    ColorMap::Initialise();
    // Every write over the file the data came from asks first, whichever
    // window writes it.
    ReplaceImportedFile::Install();

    auto window = std::make_unique<MainWindow>();
    // 1100 by 800 where the screen has room; on a screen of that size the
    // window's frame would push the status bar, where tools report, below
    // its edge.
    WindowFit::Fit(window.get());
    window->show();

    const QSqlError error = InitPatternDatabase();
    if (error.type() != QSqlError::NoError) {
        qDebug().noquote() << QStringLiteral("Error: ") + error.text();
        ModalSeam::Critical(window.get(), QStringLiteral("Pattern database"),
                            QStringLiteral("The pattern database cannot be used, so Kelvora has to close.\n\n"
                                           "Error: %1").arg(error.text()));
        return 1;
    }

    const int code = app.exec();
    window.reset();
    return code;
}
