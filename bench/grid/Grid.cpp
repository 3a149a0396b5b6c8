#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

#include "bench/support/Timing.h"
#include "bench/workload/Workload.h"
#include "ui/controls/vyngrid/VynGrid.h"
#include "ui/toolkit/look/Look.h"

namespace bench {
namespace {

using namespace salvent;

constexpr QSize kScreen{1920, 1080};
constexpr int kRows = 1'000'000;
constexpr int kRounds = 5;
constexpr int kFrames = 40;
constexpr int kTicks = 200'000;
constexpr qint64 kFrameMs = 1000 / 30;

/// Where the view stands in each frame: far apart, so that nothing on screen can be reused.
int TopRowOf(int frame) {
  return (frame + 1) * (kRows / (kFrames + 2));
}

/// The texts that the grid shows in those frames, made beforehand, so that the peer's time is all painting.
class ReadyTexts : public QAbstractTableModel {
public:
  explicit ReadyTexts(TVynGrid& grid) : columns_(grid.Columns().Items()) {
    for (int frame = 0; frame < kFrames; ++frame) {
      for (int row = TopRowOf(frame); row <= TopRowOf(frame) + grid.VisibleRowCount() + 1; ++row) {
        for (int col = 0; col < grid.ColCount(); ++col) texts_[row].append(grid.GetCellText({col, row}));
      }
    }
  }

  int rowCount(const QModelIndex& /*parent*/) const override { return kRows; }
  int columnCount(const QModelIndex& /*parent*/) const override { return static_cast<int>(columns_.size()); }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role == Qt::TextAlignmentRole) return (columns_[index.column()]->CellAlignment() | Qt::AlignVCenter).toInt();
    return role == Qt::DisplayRole ? texts_.value(index.row()).value(index.column()) : QVariant();
  }

private:
  std::vector<TVynGridColumn*> columns_;
  QHash<int, QStringList> texts_;
};

void Show(QWidget& widget) {
  widget.resize(kScreen);
  widget.show();
  QApplication::processEvents();
}

double SecondsPerFrame(QAbstractScrollArea& view) {
  return Seconds([&] {
           for (int frame = 0; frame < kFrames; ++frame) {
             view.verticalScrollBar()->setValue(TopRowOf(frame));
             view.viewport()->repaint();
           }
         }) /
         kFrames;
}

void MeasureFrames(OrdersTable& orders, int rounds) {
  TVynGrid grid;
  grid.SetView(orders.ByPrice());
  Show(grid);

  ReadyTexts texts(grid);
  QTableView table;
  table.setModel(&texts);
  table.setWordWrap(false);
  table.verticalHeader()->hide();
  table.verticalHeader()->setMinimumSectionSize(1);
  table.verticalHeader()->setDefaultSectionSize(grid.DefaultRowHeight() + grid.LineWidth());
  for (int col = 0; col < grid.ColCount(); ++col)
    table.setColumnWidth(col, grid.Columns()[col]->Width() + grid.LineWidth());
  Show(table);

  std::vector<double> ours, ratios;
  for (int round = 0; round < rounds; ++round) {
    ours.push_back(SecondsPerFrame(grid));
    ratios.push_back(SecondsPerFrame(table) / ours.back());
  }
  std::printf("grid.frame.ms %.2f\n", Median(ours) * 1000);
  std::printf("grid.frame.vs_qtableview %.2f\n", Median(ratios));
}

/// Lets the event loop paint thirty times a second.
double SecondsForTicks(OrdersTable& orders, const std::vector<Tick>& ticks) {
  return Seconds([&] {
    QElapsedTimer frame;
    frame.start();
    for (std::size_t i = 0; i < ticks.size(); ++i) {
      orders.Apply(ticks[i]);
      if (i % 64 != 0 || frame.elapsed() < kFrameMs) continue;
      frame.restart();
      QApplication::processEvents();
    }
  });
}

/// The focus is in the middle, where half of all ticks move its row.
void MeasureTicks(OrdersTable& orders, const Workload& workload) {
  std::vector<double> ratios;
  for (int round = 0; round < kRounds; ++round) {
    const double bare = SecondsForTicks(orders, workload.Ticks(kTicks, 2 * round));
    TVynGrid grid;
    grid.SetOption(tgoMultiSelect, true);
    grid.SetView(orders.ByPrice());
    Show(grid);
    grid.FocusRow(kRows / 2);
    ratios.push_back(bare / SecondsForTicks(orders, workload.Ticks(kTicks, 2 * round + 1)));
  }
  std::printf("grid.ticks.vs_bare_store %.2f\n", Median(ratios));
}

}  // namespace
}  // namespace bench

int main(int argc, char** argv) {
  const QApplication application(argc, argv);
  salvent::InstallLook();
  const bool framesOnly = argc >= 2 && argc <= 3 && std::strcmp(argv[1], "frames") == 0;
  if (argc > 1 && !framesOnly) {
    std::printf(
        "usage: %s [frames [ROUNDS]]\n"
        "With no argument, prints every figure of the grid.\n"
        "frames: paints only the frames of the grid and of its peer, in ROUNDS rounds (1 by default), for a "
        "profiler.\n",
        argv[0]);
    return std::strcmp(argv[1], "--help") == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
  }
  const bench::Workload workload(bench::kRows);
  bench::OrdersTable orders(workload);
  bench::MeasureFrames(orders, framesOnly ? (argc == 3 ? std::stoi(argv[2]) : 1) : bench::kRounds);
  if (!framesOnly) bench::MeasureTicks(orders, workload);
  return EXIT_SUCCESS;
}
