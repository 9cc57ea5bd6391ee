// The Qt headers most of a library's files read, compiled once for all the
// libraries that reach one Qt module (cmake/pch/CMakeLists.txt): only the
// headers of the modules that host links.
#if __has_include(<QObject>)
#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutexLocker>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>
#endif

#if __has_include(<QWidget>)
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QWidget>
#endif
