// The Qt headers most of a library's files read, compiled once for the
// library (vd_add_library). Qt's headers only where the library sees them.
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
