# Each header set is compiled once and shared by all the targets that name it. The sets hold no header of ours,
# so that no edit invalidates them.

set(std_headers
  <algorithm> <array> <atomic> <chrono> <cmath> <cstdint> <cstring> <deque> <filesystem> <functional> <map> <memory>
  <mutex> <optional> <ranges> <set> <span> <stdexcept> <string> <string_view> <thread> <unordered_map> <utility>
  <variant> <vector>)
set(core_headers ${std_headers}
  <QByteArray> <QCoreApplication> <QDateTime> <QDir> <QFile> <QHash> <QList> <QMap> <QObject> <QPointer> <QSet>
  <QString> <QStringList> <QTimer>)
set(widgets_headers ${core_headers}
  <QAbstractScrollArea> <QAction> <QApplication> <QBoxLayout> <QCheckBox> <QComboBox> <QDialog> <QGridLayout>
  <QGroupBox> <QKeyEvent> <QLabel> <QLineEdit> <QMenu> <QPainter> <QPushButton> <QRadioButton> <QToolButton>
  <QTreeView> <QWidget>)
set(std_libraries Threads::Threads)
set(core_libraries Qt6::Core)
set(widgets_libraries Qt6::Widgets)

set(empty_source ${PROJECT_BINARY_DIR}/empty.cpp)
file(CONFIGURE OUTPUT ${empty_source} CONTENT "")

foreach(kind IN ITEMS std core widgets)
  foreach(target IN ITEMS pch_${kind} pch_${kind}_test)
    add_library(${target} STATIC ${empty_source})
    target_link_libraries(${target} PUBLIC ${${kind}_libraries})
    target_precompile_headers(${target} PRIVATE ${${kind}_headers})
  endforeach()
  target_link_libraries(pch_${kind}_test PUBLIC GTest::gmock)
  target_precompile_headers(pch_${kind}_test PRIVATE <gmock/gmock.h> <gtest/gtest.h>)
endforeach()

function(salvent_use_precompiled_header target kind)
  target_link_libraries(${target} PUBLIC pch_${kind})
  target_precompile_headers(${target} REUSE_FROM pch_${kind})
endfunction()
