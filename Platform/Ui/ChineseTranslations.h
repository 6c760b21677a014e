#pragma once
// Qt's own texts (file dialogs, calendars, standard buttons) in Chinese, as the rest of the
// window, and the Chinese locale for dates, months and weekdays. Called once after the
// QApplication is made, before any window.
class QCoreApplication;

namespace kvui {

// False when Qt's Chinese translations are not installed: Qt's texts then stay English, the
// locale is Chinese all the same.
bool InstallChineseTranslations(QCoreApplication& application);

}  // namespace kvui
