#pragma once
// The application's pre-translation: every Escape key-down is first handed to every plug-in
// (PlugInPreTranslateMessage through the UI manager), then goes its way.
#include <QObject>

class EscapeForwarder : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
