// The Qt headers most tests read, compiled once for every set of tests
// whose compiles are alike (vd_add_test): the tests of one set link the same
// Qt modules, hence have the same defines, and only those modules' headers.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QProcess>
#include <QSignalSpy>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#if defined(QT_GUI_LIB)
#include <QImage>
#include <QPainter>
#endif

#if defined(QT_WIDGETS_LIB)
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#endif
