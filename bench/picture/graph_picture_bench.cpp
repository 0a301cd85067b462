// The picture of a two-variable problem: the exact model of the last solve (the region clipped
// row by row, the walk replayed, the words), its conversion to doubles with the ranges at the
// optimum (the cone of -c, every row's shift), and the painting at
// 800 x 800, for the two-variable example and for 95 rows (the most two variables allow),
// tangents to a circle so that nearly every row makes a corner. One frame is 16 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <numbers>

#include "engine/exact_results.h"
#include "engine/problem_state.h"
#include "picture/graph_model.h"
#include "picture/graph_picture.h"
#include "picture/graph_sensitivity.h"

namespace {

void load_and_solve(int rows, double (*row)(int, int), double c1, double c2) {
  problem = TProblemState{};
  problem.entry_rows = problem.tab_rows = rows;
  problem.entry_vars = problem.tab_vars = 2;
  for (int i = 1; i <= rows; ++i) {
    problem.a_matrix[i][1] = row(i, 1);
    problem.a_matrix[i][2] = row(i, 2);
    problem.b_vector[i] = row(i, 3);
  }
  problem.c_vector[1] = c1;
  problem.c_vector[2] = c2;
  vvod_dop();
  solve();
}

// Minimise -2 x1 - 3 x2 subject to x1 + 2 x2 <= 8, 3 x1 + x2 <= 9.
double example_row(int i, int j) {
  static const double rows[2][3] = {{1, 2, 8}, {3, 1, 9}};
  return rows[i - 1][j - 1];
}

constexpr int kCircleRows = 95;

// Row i: the tangent at angle 2 pi i / 95 to the circle of radius 40 about (50, 50), its
// normal rounded to whole thousandths.
double circle_row(int i, int j) {
  const double angle = 2 * std::numbers::pi * i / kCircleRows;
  const double a1 = std::round(1000 * std::cos(angle)), a2 = std::round(1000 * std::sin(angle));
  if (j == 1) return a1;
  if (j == 2) return a2;
  return std::round(50 * a1 + 50 * a2 + 40 * std::hypot(a1, a2));
}

// The example for 2 rows, the circle's tangents for 95.
void load_case(long rows) {
  if (rows == 2) {
    load_and_solve(2, example_row, -2, -3);
  } else {
    load_and_solve(kCircleRows, circle_row, -1, -2);
  }
}

void PictureOfTheLastSolve(benchmark::State& state) {
  load_case(state.range(0));
  QImage image(800, 800, QImage::Format_ARGB32_Premultiplied);
  size_t corners = 0, steps = 0;
  for (auto _ : state) {
    const TGraphModel model = graph_model_of_last_solve();
    const std::string words = graph_description(model);
    const TGraphPicture picture = graph_picture(model);
    QPainter painter(&image);
    paint_graph(painter, picture, fitted_view(picture, image.size()));
    painter.end();
    benchmark::DoNotOptimize(words.data());
    corners = model.region.corners.size();
    steps = model.walk.size();
  }
  state.counters["corners"] = static_cast<double>(corners);
  state.counters["walk"] = static_cast<double>(steps);
}
BENCHMARK(PictureOfTheLastSolve)->Arg(2)->Arg(kCircleRows)->Unit(benchmark::kMillisecond);

// The two halves apart: the exact model and its words, then the painting of its doubles.
void ModelOfTheLastSolve(benchmark::State& state) {
  load_case(state.range(0));
  for (auto _ : state) {
    const TGraphModel model = graph_model_of_last_solve();
    const std::string words = graph_description(model);
    benchmark::DoNotOptimize(words.data());
  }
}
BENCHMARK(ModelOfTheLastSolve)->Arg(2)->Arg(kCircleRows)->Unit(benchmark::kMillisecond);

void PaintingAt800(benchmark::State& state) {
  load_case(state.range(0));
  const TGraphPicture picture = graph_picture(graph_model_of_last_solve());
  QImage image(800, 800, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    QPainter painter(&image);
    paint_graph(painter, picture, fitted_view(picture, image.size()));
  }
}
BENCHMARK(PaintingAt800)->Arg(2)->Arg(kCircleRows)->Unit(benchmark::kMillisecond);

// The region alone: the clipping of the bounding square by every row.
void RegionOfTheLastSolve(benchmark::State& state) {
  load_and_solve(kCircleRows, circle_row, -1, -2);
  for (auto _ : state) {
    const TFeasibleRegion region = feasible_region(certified_problem());
    benchmark::DoNotOptimize(region.corners.data());
  }
}
BENCHMARK(RegionOfTheLastSolve)->Unit(benchmark::kMillisecond);

// The ranges at the optimum alone: the cone of -c and every row's shift, which the conversion
// to doubles (and so the whole picture) includes.
void RangesOfTheLastSolve(benchmark::State& state) {
  load_case(state.range(0));
  const TGraphModel model = graph_model_of_last_solve();
  for (auto _ : state) benchmark::DoNotOptimize(graph_ranges(model));
}
BENCHMARK(RangesOfTheLastSolve)->Arg(2)->Arg(kCircleRows)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Painting text needs a GUI application; no window is shown.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
