// Kernel speed beside the limit: designRows and sampsonErrors against streaming loops that
// move the same bytes, sampsonErrors against its portable path (scalarLoop), the per-call
// kernels against trivial functions of the same signature. Built with the deliverables' own
// flags.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "cubicrealroots.h"
#include "designrows.h"
#include "fivepoint.h"
#include "pencilcoefficients.h"
#include "randomvalues.h"
#include "sampsonerrors.h"

namespace {

// Reads the 6N doubles of U and writes the 9N of D, column by column as designRows does,
// with no arithmetic.
void streamSixToNine(const double *U, ptrdiff_t N, double *D) {
  for (ptrdiff_t i = 0; i < N; ++i) {
    const double *u = U + 6 * i;
    for (ptrdiff_t c = 0; c < 9; ++c) D[i + N * c] = u[c < 6 ? c : c - 6];
  }
}

// Reads the 6N doubles of U and writes N doubles, with one addition per double written.
void streamSixToOne(const double *, const double *U, ptrdiff_t N, double *out) {
  for (ptrdiff_t i = 0; i < N; ++i) {
    const double *u = U + 6 * i;
    out[i] = ((u[0] + u[1]) + (u[2] + u[3])) + (u[4] + u[5]);
  }
}

template <void (*kernel)(const double *, ptrdiff_t, double *)>
void sixToNine(benchmark::State &state) {
  ptrdiff_t N = static_cast<ptrdiff_t>(state.range(0));
  std::vector<double> U = uniformValues(6 * N, 1, 500), D(9 * N);
  for (auto _ : state) {
    kernel(U.data(), N, D.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * N * 15 * sizeof(double));
  state.SetItemsProcessed(state.iterations() * N);
}

template <void (*kernel)(const double *, const double *, ptrdiff_t, double *)>
void sixToOne(benchmark::State &state) {
  ptrdiff_t N = static_cast<ptrdiff_t>(state.range(0));
  std::vector<double> F = uniformValues(9, 2, 500), U = uniformValues(6 * N, 3, 500), out(N);
  for (auto _ : state) {
    kernel(F.data(), U.data(), N, out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * N * 7 * sizeof(double));
  state.SetItemsProcessed(state.iterations() * N);
}

void trivialPencil(const double *A, const double *B, double *out) {
  for (int n = 0; n < 4; ++n) out[n] = A[n] + B[n];
}

int trivialRoots(const double *p, double *roots) {
  roots[0] = p[0] + p[3];
  return 1;
}

template <void (*kernel)(const double *, const double *, double *)>
void perPencil(benchmark::State &state) {
  std::vector<double> A = uniformValues(9, 4, 500), B = uniformValues(9, 5, 500);
  double out[4];
  for (auto _ : state) {
    benchmark::DoNotOptimize(A.data());
    kernel(A.data(), B.data(), out);
    benchmark::DoNotOptimize(out);
  }
}

template <int (*kernel)(const double *, double *)>
void perCubic(benchmark::State &state) {
  // Cubics with one and with three real roots, in turn.
  const double p[2][4] = {{1, 1, 1, 1}, {2, -4, -22, 24}};
  double roots[3];
  int k = 0;
  for (auto _ : state) {
    const double *q = p[k ^= 1];
    benchmark::DoNotOptimize(q);
    benchmark::DoNotOptimize(kernel(q, roots));
    benchmark::DoNotOptimize(roots);
  }
}

// The five-point solver on a fixed set of samples, in turn: five calibrated correspondences
// of random points (as most samples are where most correspondences are outliers).
void fivePoint(benchmark::State &state) {
  const int kSamples = 1000;
  std::vector<double> v = uniformValues(20 * kSamples, 6, 0.5);
  double E[kFivePointMaxSolutions][9];
  int k = 0;
  long candidates = 0;
  for (auto _ : state) {
    const double *s = &v[20 * k];
    double x1[5][2], x2[5][2];
    for (int i = 0; i < 5; ++i)
      x1[i][0] = s[4 * i], x1[i][1] = s[4 * i + 1], x2[i][0] = s[4 * i + 2],
      x2[i][1] = s[4 * i + 3];
    candidates += fivePointEssential(x1, x2, E);
    benchmark::DoNotOptimize(E);
    k = (k + 1) % kSamples;
  }
  state.counters["candidates"] = double(candidates) / double(state.iterations());
}

// Prints the machine as the console report does, then keeps each benchmark's time, the
// median where repetitions were asked for, in nanoseconds, for the summary.
class MedianKeeper : public benchmark::ConsoleReporter {
 public:
  MedianKeeper() : ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run> &runs) override {
    for (const Run &run : runs) {
      std::string name = run.run_name.str();
      double ns = run.GetAdjustedRealTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
      if (run.aggregate_name == "median" || (run.aggregate_name.empty() && !times.count(name)))
        times[name] = ns;
    }
  }
  std::map<std::string, double> times;
};

// One line of the summary: a kernel beside its baseline, and the ratio aimed at. A speed-up
// is quoted baseline / kernel, any other ratio kernel / baseline.
struct Comparison {
  const char *kernel, *baseline;
  bool speedup;
  const char *target;
};

const Comparison kComparisons[] = {
    {"designRows/1000", "stream6to9/1000", false, "<= 1.30"},
    {"designRows/1000000", "stream6to9/1000000", false, "<= 1.10"},
    {"sampsonErrors/1000", "stream6to1/1000", false, ""},
    {"sampsonErrors/1000000", "stream6to1/1000000", false, "<= 1.15"},
    {"sampsonErrors/1000", "scalarLoop/1000", true, ">= 1.80x"},
    {"sampsonErrors/1000000", "scalarLoop/1000000", true, ""},
    {"pencilCoefficients", "trivialPencil", false, ""},
    {"cubicRealRoots", "trivialRoots", false, ""},
    {"fivePointEssential", nullptr, false, ""},  // no baseline: its time alone
};

void printSummary(const std::map<std::string, double> &times) {
  std::printf("\n%-22s %12s  %-20s %12s %9s  %s\n", "kernel", "time (ns)", "baseline", "time (ns)",
              "ratio", "target");
  for (const Comparison &c : kComparisons) {
    auto kernel = times.find(c.kernel);
    if (kernel == times.end()) continue;  // filtered out
    if (!c.baseline) {
      std::printf("%-22s %12.1f\n", c.kernel, kernel->second);
      continue;
    }
    auto baseline = times.find(c.baseline);
    if (baseline == times.end()) continue;
    double k = kernel->second, b = baseline->second;
    std::printf("%-22s %12.1f  %-20s %12.1f %8.2f%s  %s\n", c.kernel, k, c.baseline, b,
                c.speedup ? b / k : k / b, c.speedup ? "x" : " ", c.target);
  }
}

}  // namespace

BENCHMARK(sixToNine<designRows>)->Name("designRows")->Arg(1000)->Arg(1000000);
BENCHMARK(sixToNine<streamSixToNine>)->Name("stream6to9")->Arg(1000)->Arg(1000000);
BENCHMARK(sixToOne<sampsonErrors>)->Name("sampsonErrors")->Arg(1000)->Arg(1000000);
BENCHMARK(sixToOne<sampsonErrorsPortable>)->Name("scalarLoop")->Arg(1000)->Arg(1000000);
BENCHMARK(sixToOne<streamSixToOne>)->Name("stream6to1")->Arg(1000)->Arg(1000000);
BENCHMARK(perPencil<pencilCoefficients>)->Name("pencilCoefficients");
BENCHMARK(perPencil<trivialPencil>)->Name("trivialPencil");
BENCHMARK(perCubic<cubicRealRoots>)->Name("cubicRealRoots");
BENCHMARK(perCubic<trivialRoots>)->Name("trivialRoots");
BENCHMARK(fivePoint)->Name("fivePointEssential");

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  MedianKeeper reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  printSummary(reporter.times);
  return 0;
}
