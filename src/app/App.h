#pragma once

#include <QApplication>
#include <QImage>
#include <QString>

namespace edgemark {

// The application object.
class App : public QApplication {
    Q_OBJECT
public:
    App(int &argc, char **argv);

    // The start-up choice, once the event loop runs: the main window for the one Arena version
    // found in the Documents folder, the chooser when both are there, else a message and the
    // end of the application.
    static void Event_Open();

    // A picture from the Base64 text of a PNG file; a null picture for empty text. Any failure
    // gives a null picture and one routine error report; nothing is thrown.
    static QImage cmdStringToPicture(const QString &text);
    // The picture as a PNG file in Base64, on one line; empty text for a null picture or on
    // failure, which is reported like the above.
    static QString cmdPictureToString(const QImage &picture);
};

} // namespace edgemark
