#!/usr/bin/env bash
# Every paired speed comparison of the benchmarks against their peers, as users meet them: each
# pair runs ours and the peer in alternation, ROUNDS times (3), pinned to one core (CORE, 2),
# with OPENBLAS_NUM_THREADS=1 and OMP_NUM_THREADS=1, the page cache warmed by a first unmeasured
# read. One line per pair: min and median of both sides and the ratio peer / ours of the medians.
# The "all cores" pairs run both sides unpinned, the peer without thread limits. Every row ends
# with the load average it ran under.
# A peer that is not installed (python3-mne, python3-scipy) leaves its side empty. Benchmarks
# never fail: the script exits 0.
#
# Usage: bash bench/compare.sh [build dir]        (default: build; its bin/bench_* are needed)
#        ROUNDS=5 CORE=3 bash bench/compare.sh
#        ONLY=filter bash bench/compare.sh          (the pairs whose name contains ONLY)
set -uo pipefail
cd "$(dirname "$0")/.."
BIN=${1:-build}/bin
ROUNDS=${ROUNDS:-3}
CORE=${CORE:-2}
ONLY=${ONLY:-}
PY=/usr/bin/python3
export OPENBLAS_NUM_THREADS=1 OMP_NUM_THREADS=1 MKL_NUM_THREADS=1 QT_QPA_PLATFORM=offscreen
WORK=$(mktemp -d "${TMPDIR:-/tmp}/vorna-compare-XXXXXX")
trap 'rm -rf "$WORK"' EXIT

pinned() { taskset -c "$CORE" "$@"; }
# A peer at its own defaults on every core: no thread limits for its numerical libraries.
allCores() { env -u OPENBLAS_NUM_THREADS -u OMP_NUM_THREADS -u MKL_NUM_THREADS "$@"; }

# The first number after `pattern` on the first line that contains it (empty when none).
figure() { # file pattern
  awk -v p="$2" 'index($0, p) { s = substr($0, index($0, p) + length(p));
                   if (match(s, /[0-9]+(\.[0-9]+)?([eE][-+]?[0-9]+)?/)) {
                     print substr(s, RSTART, RLENGTH); exit } }' "$1"
}

# min and median of the numbers given.
stats() {
  printf '%s\n' "$@" | grep -v '^$' | sort -g | awk '{ v[NR] = $1 }
    END { if (NR == 0) { print "- -"; exit }
          m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
          printf "%.4g %.4g\n", v[1], m }'
}

# report name unit target ours... -- peers...
report() {
  local name=$1 unit=$2 target=$3
  shift 3
  local ours=() peers=() side=ours v
  for v in "$@"; do
    if [ "$v" = "--" ]; then side=peer; continue; fi
    if [ "$side" = ours ]; then ours+=("$v"); else peers+=("$v"); fi
  done
  read -r omin omed <<<"$(stats "${ours[@]}")"
  read -r pmin pmed <<<"$(stats "${peers[@]}")"
  local ratio="-"
  if [ "$omed" != "-" ] && [ "$pmed" != "-" ]; then
    ratio=$(awk -v o="$omed" -v p="$pmed" 'BEGIN { if (o > 0) printf "%.2fx", p / o }')
  fi
  # Every row says the load it ran under: a figure from a busy machine is not a quiet one's.
  printf '%-26s ours min %8s med %8s %-3s | peer min %8s med %8s | peer/ours %6s | %s | load %s\n' \
    "$name" "$omin" "$omed" "$unit" "$pmin" "$pmed" "$ratio" "$target" "$(cut -d' ' -f1 /proc/loadavg)"
  printf '%-26s   ours: %s | peer: %s\n' "" "${ours[*]:-}" "${peers[*]:-}"
}

wanted() { [ -z "$ONLY" ] || [[ "$1" == *"$ONLY"* ]]; }
have() { [ -x "$BIN/$1" ]; }
havePy() { "$PY" -c "import $1" 2>/dev/null; }

echo "compare.sh: $ROUNDS rounds, core $CORE, $(getconf _NPROCESSORS_ONLN) cores, load $(cut -d' ' -f1-3 /proc/loadavg)," \
  "$(date -u '+%Y-%m-%d %H:%M UTC')"

# ERP pipeline: BDF to three averages, ours against MNE's read, filters, epochs and averages.
if wanted erppipeline && have bench_erppipeline; then
  o=() p=() f=()
  pinned "$BIN/bench_erppipeline" --keep >"$WORK/erp.txt" 2>&1
  kept=$(sed -n 's/^recording kept: //p' "$WORK/erp.txt")
  rec=""
  # Each later run writes and removes its own recording at that place: the peer reads a copy.
  if [ -n "$kept" ] && cp "$kept" "$WORK/erp.bdf"; then
    rec="$WORK/erp.bdf"
    rm -f "$kept"
  fi
  for ((r = 0; r < ROUNDS; r++)); do
    pinned "$BIN/bench_erppipeline" >"$WORK/o.txt" 2>&1
    o+=("$(figure "$WORK/o.txt" "to averages")")
    f+=("$(figure "$WORK/o.txt" "file writes alone")")
    if [ -n "$rec" ] && havePy mne; then
      cat "$rec" >/dev/null
      pinned "$PY" bench/erppipeline_mne_timing.py "$rec" >"$WORK/p.txt" 2>&1
      p+=("$(figure "$WORK/p.txt" "total")")
    fi
  done
  report "erppipeline (BDF->avgs)" s ">= 10x" "${o[@]}" -- "${p[@]}"
  # The four files the steps write, written alone: peer / files is the most any ordering of the
  # steps' work could reach.
  report "erppipeline files alone" s "(bound)" "${f[@]}" -- "${p[@]}"
  # All cores: both sides unpinned, ours on its worker threads (one per core it may use), MNE
  # filtering with n_jobs=-1 and OpenBLAS and OpenMP at their own thread counts.
  a=() q=() g=()
  for ((r = 0; r < ROUNDS; r++)); do
    "$BIN/bench_erppipeline" >"$WORK/a.txt" 2>&1
    a+=("$(figure "$WORK/a.txt" "to averages")")
    g+=("$(figure "$WORK/a.txt" "file writes alone")")
    if [ -n "$rec" ] && havePy mne; then
      cat "$rec" >/dev/null
      allCores "$PY" bench/erppipeline_mne_timing.py "$rec" -1 >"$WORK/q.txt" 2>&1
      q+=("$(figure "$WORK/q.txt" "total")")
    fi
  done
  report "erppipeline all cores" s ">= 20x" "${a[@]}" -- "${q[@]}"
  report "erppipeline files, all" s "(bound)" "${g[@]}" -- "${q[@]}"
  rm -f "$WORK/erp.bdf"
fi

# ERP pipeline's peak memory (resident, MiB, the bench's own figure over its steps), on one
# worker thread pinned and on the worker threads of every core unpinned: the most of the rounds.
if wanted erppipeline && have bench_erppipeline; then
  m=() n=()
  for ((r = 0; r < ROUNDS; r++)); do
    pinned "$BIN/bench_erppipeline" --threads 1 >"$WORK/m.txt" 2>&1
    m+=("$(figure "$WORK/m.txt" "peak memory")")
    "$BIN/bench_erppipeline" >"$WORK/n.txt" 2>&1
    n+=("$(figure "$WORK/n.txt" "peak memory")")
  done
  most() { printf '%s\n' "$@" | grep -v '^$' | sort -g | tail -1; }
  printf '%-26s 1 thread max %5s MiB | %s threads max %5s MiB | <= 150 MiB | load %s\n' \
    "erppipeline peak memory" "$(most "${m[@]}")" "$(figure "$WORK/n.txt" ", threads ")" \
    "$(most "${n[@]}")" "$(cut -d' ' -f1 /proc/loadavg)"
  printf '%-26s   1 thread: %s | all cores: %s\n' "" "${m[*]:-}" "${n[*]:-}"
fi

# ICA: seconds per extended-infomax step, ours against MNE's infomax on the same mixture.
if wanted ica && have bench_ica; then
  o=() p=()
  for ((r = 0; r < ROUNDS; r++)); do
    pinned "$BIN/bench_ica" --steps-only >"$WORK/o.txt" 2>&1
    three=$(figure "$WORK/o.txt" "3 steps")
    o+=("$(awk -v t="$three" 'BEGIN { if (t != "") printf "%.3f", t / 3 }')")
    if havePy mne; then
      pinned "$PY" bench/ica_mne_timing.py >"$WORK/p.txt" 2>&1
      p+=("$(figure "$WORK/p.txt" " s, ")")
    fi
  done
  report "ica step" s "<= 1.3 s" "${o[@]}" -- "${p[@]}"
  # All cores: both unpinned, ours on its worker threads, MNE's infomax (it offers no n_jobs)
  # with OpenBLAS at its own thread count for its products.
  a=() q=()
  for ((r = 0; r < ROUNDS; r++)); do
    "$BIN/bench_ica" --steps-only >"$WORK/a.txt" 2>&1
    three=$(figure "$WORK/a.txt" "3 steps")
    a+=("$(awk -v t="$three" 'BEGIN { if (t != "") printf "%.3f", t / 3 }')")
    if havePy mne; then
      allCores "$PY" bench/ica_mne_timing.py >"$WORK/q.txt" 2>&1
      q+=("$(figure "$WORK/q.txt" " s, ")")
    fi
  done
  report "ica step all cores" s ">= 10x" "${a[@]}" -- "${q[@]}"
fi

# First read of a BDF (64 ch, 2048 Hz, 600 s) into a fresh matrix, against MNE's read_raw_bdf.
# bench_biosemi removes its file when done: the peer reads the pipeline bench's recording of
# the same layout (64 ch, 2048 Hz, 600 s, 24-bit).
if wanted bdfread && have bench_biosemi; then
  o=() p=()
  peerBdf=""
  if havePy mne && have bench_erppipeline; then
    pinned "$BIN/bench_erppipeline" --keep >"$WORK/erp.txt" 2>&1
    kept=$(sed -n 's/^recording kept: //p' "$WORK/erp.txt")
    if [ -n "$kept" ] && cp "$kept" "$WORK/peer.bdf"; then
      peerBdf="$WORK/peer.bdf"
      rm -f "$kept"
    fi
  fi
  for ((r = 0; r < ROUNDS; r++)); do
    pinned "$BIN/bench_biosemi" "$WORK/bench.bdf" >"$WORK/o.txt" 2>&1
    o+=("$(awk '/ReadBdfBlock/ { print $(NF-3); exit }' "$WORK/o.txt")")
    if [ -n "$peerBdf" ]; then
      cat "$peerBdf" >/dev/null
      pinned "$PY" bench/bdfread_mne_timing.py "$peerBdf" >"$WORK/p.txt" 2>&1
      p+=("$(figure "$WORK/p.txt" "read_raw_bdf")")
    fi
  done
  report "bdf first read" s ">= 1.5 GB/s" "${o[@]}" -- "${p[@]}"
  # All cores: ours decoding record ranges on its worker threads, both unpinned.
  a=() q=()
  for ((r = 0; r < ROUNDS; r++)); do
    "$BIN/bench_biosemi" "$WORK/bench.bdf" >"$WORK/a.txt" 2>&1
    a+=("$(awk '/ReadBdfBlock/ { print $(NF-3); exit }' "$WORK/a.txt")")
    if [ -n "$peerBdf" ]; then
      cat "$peerBdf" >/dev/null
      allCores "$PY" bench/bdfread_mne_timing.py "$peerBdf" >"$WORK/q.txt" 2>&1
      q+=("$(figure "$WORK/q.txt" "read_raw_bdf")")
    fi
  done
  report "bdf first read all cores" s ">= 2.5 GB/s" "${a[@]}" -- "${q[@]}"
  rm -f "$WORK/peer.bdf"
fi

# The view rebuild's updateAvgMat against one plain summing pass over the same samples.
if wanted updateavgmat && have bench_dataset; then
  o=() p=()
  for ((r = 0; r < ROUNDS; r++)); do
    pinned "$BIN/bench_dataset" --benchmark_filter='^BM_UpdateAvgMat$' >"$WORK/o.txt" 2>&1
    o+=("$(awk '$1 == "BM_UpdateAvgMat" { print $2; exit }' "$WORK/o.txt")")
    pinned "$BIN/bench_dataset" --benchmark_filter='^BM_ReferenceSumOverTraces$' >"$WORK/p.txt" 2>&1
    p+=("$(awk '$1 == "BM_ReferenceSumOverTraces" { print $2; exit }' "$WORK/p.txt")")
  done
  report "updateAvgMat vs plain" ms "<= 2x plain" "${o[@]}" -- "${p[@]}"
fi

# Zero-phase filtering, 64 distinct channels x 600,000, order-8 band pass, against filtfilt:
# FBFilterM channel by channel as a caller copies them out (the program's allocation policy),
# and the columns side by side; the best of the bench's own repetitions.
if wanted zerophase && have bench_zerophasefilter; then
  o=() c=() p=()
  for ((r = 0; r < ROUNDS; r++)); do
    pinned "$BIN/bench_zerophasefilter" \
      --benchmark_filter='^(FBFilterM64ChannelsFromRecording|FBFilterMColumns64Channels)/1/' \
      >"$WORK/o.txt" 2>&1
    best() { awk -v n="$1" 'index($1, n "/1/") == 1 && $1 ~ /_best$/ { v = $2
                if ($3 == "ms") v /= 1000; print v; exit }' "$WORK/o.txt"; }
    o+=("$(best FBFilterM64ChannelsFromRecording)")
    c+=("$(best FBFilterMColumns64Channels)")
    if havePy scipy; then
      (cd bench && pinned "$PY" zerophasefilter_reference.py) >"$WORK/p.txt" 2>&1
      p+=("$(figure "$WORK/p.txt" "order 8:")")
    fi
  done
  report "zero-phase FBFilterM x64" s "<= 0.33 x peer" "${o[@]}" -- "${p[@]}"
  report "zero-phase columns" s "(in place)" "${c[@]}" -- "${p[@]}"
fi

# The same 64 channels one by one through the band-pass's four second-order sections (the form
# the program's IIR designs filter through), against scipy's sosfiltfilt, and against FBFilterM
# of the same run: the sections should be no slower than the direct form.
if wanted zerophase && have bench_zerophasefilter; then
  s=() d=() p=()
  for ((r = 0; r < ROUNDS; r++)); do
    pinned "$BIN/bench_zerophasefilter" \
      --benchmark_filter='^(FBFilterSections64ChannelsFromRecording|FBFilterM64ChannelsFromRecording/1/)' \
      >"$WORK/o.txt" 2>&1
    bestOf() { awk -v n="$1" 'index($1, n) == 1 && $1 ~ /_best$/ { v = $2
                 if ($3 == "ms") v /= 1000; print v; exit }' "$WORK/o.txt"; }
    s+=("$(bestOf FBFilterSections64ChannelsFromRecording/)")
    d+=("$(bestOf FBFilterM64ChannelsFromRecording/1/)")
    if havePy scipy; then
      (cd bench && pinned "$PY" zerophasefilter_reference.py) >"$WORK/p.txt" 2>&1
      p+=("$(figure "$WORK/p.txt" "sosfiltfilt 64 x 600000, 4 sections:")")
    fi
  done
  report "zero-phase sections x64" s "<= 0.33 x peer" "${s[@]}" -- "${p[@]}"
  report "sections vs FBFilterM" s ">= 1x (peer: FBFilterM)" "${s[@]}" -- "${d[@]}"
fi

# ResampleM of one hour of a 2000 Hz channel to 1000 Hz (the reading's step to a common rate)
# and to 1017 Hz, against scipy's resample_poly on the same ratios; the best of the bench's own
# repetitions.
if wanted resample && have bench_zerophasefilter; then
  o=() l=() p=() q=()
  for ((r = 0; r < ROUNDS; r++)); do
    pinned "$BIN/bench_zerophasefilter" --benchmark_filter='^ResampleMOneHour2000Hz/' \
      >"$WORK/o.txt" 2>&1
    bestOf() { awk -v n="$1" 'index($1, n) == 1 && $1 ~ /_best$/ { v = $2
                 if ($3 == "ms") v /= 1000; print v; exit }' "$WORK/o.txt"; }
    o+=("$(bestOf ResampleMOneHour2000Hz/1000/)")
    l+=("$(bestOf ResampleMOneHour2000Hz/1017/)")
    if havePy scipy; then
      (cd bench && pinned "$PY" zerophasefilter_reference.py resample) >"$WORK/p.txt" 2>&1
      p+=("$(figure "$WORK/p.txt" "-> 1000 Hz:")")
      q+=("$(figure "$WORK/p.txt" "-> 1017 Hz:")")
    fi
  done
  report "resample 1 h 2 kHz->1 kHz" s "<= peer" "${o[@]}" -- "${p[@]}"
  report "resample 1 h 2 kHz->1017" s "<= peer" "${l[@]}" -- "${q[@]}"
fi

# The filter design dialog's Kaiser band pass of order 15000 against scipy's same steps.
if wanted filterdesign && have bench_filterdesign; then
  o=() p=()
  for ((r = 0; r < ROUNDS; r++)); do
    pinned "$BIN/bench_filterdesign" >"$WORK/o.txt" 2>&1
    o+=("$(figure "$WORK/o.txt" "kaiser order 15000 band pass, 1000 Hz:")")
    if havePy scipy; then
      pinned "$PY" bench/filterdesign_scipy_timing.py >"$WORK/p.txt" 2>&1
      p+=("$(figure "$WORK/p.txt" "1000 Hz:")")
    fi
  done
  report "filter design kaiser 15000" ms "< 1000 ms, <= peer" "${o[@]}" -- "${p[@]}"
fi

# EDA discrete re-application of 8 minutes at the full rate (no peer): seconds per minute. Its
# long division, windowed (ours) against the direct form (peer), processor seconds, each the
# median of three alternating runs inside the bench.
if wanted eda && have bench_edadecomposition; then
  o=() l=() d=()
  for ((r = 0; r < ROUNDS; r++)); do
    pinned "$BIN/bench_edadecomposition" --discrete-only --long-division >"$WORK/o.txt" 2>&1
    eight=$(figure "$WORK/o.txt" "8 min at full rate:")
    o+=("$(awk -v t="$eight" 'BEGIN { if (t != "") printf "%.3f", t / 8 }')")
    l+=("$(awk '/^long division, 8 min/ { for (k = 1; k <= NF; k++) if ($k == "windowed") print $(k + 4) }' "$WORK/o.txt")")
    d+=("$(awk '/^long division, 8 min/ { for (k = 1; k <= NF; k++) if ($k == "direct") print $(k + 4) }' "$WORK/o.txt")")
  done
  report "eda re-application / min" s "<= 1.2 s per min" "${o[@]}" --
  report "eda long division 8 min" s "same bits as direct" "${l[@]}" -- "${d[@]}"
fi
# The study configuration form's setupUi, the dialog's construction, its opening on the study
# defaults and its apply to a study file (no peer): milliseconds, each the best of five inside the
# bench.
if wanted studydialog && have bench_studydialog; then
  o=() c=() f=() a=()
  for ((r = 0; r < ROUNDS; r++)); do
    pinned "$BIN/bench_studydialog" >"$WORK/o.txt" 2>&1
    o+=("$(figure "$WORK/o.txt" "setupUi, best of 5:")")
    c+=("$(figure "$WORK/o.txt" "construction, best of 5:")")
    f+=("$(figure "$WORK/o.txt" "setDefinition of the defaults, best of 5:")")
    a+=("$(figure "$WORK/o.txt" "apply to the study file, best of 5:")")
  done
  report "study form setupUi" ms "< 150 ms whole form" "${o[@]}" --
  report "study dialog construction" ms "< 150 ms" "${c[@]}" --
  report "study dialog setDefinition" ms "< 100 ms defaults" "${f[@]}" --
  report "study dialog apply" ms "to a study file" "${a[@]}" --
fi
# The results page's connection test on a fresh SQLite study folder (open, session set-up, both
# registration tables) against Python's sqlite3 making the same two tables in a fresh file:
# milliseconds, each the best of five inside the bench and the script. The servers' figures come
# from the bench run through scripts/db-servers.sh, without a peer.
if wanted studydialog && have bench_studydialog; then
  o=() p=()
  for ((r = 0; r < ROUNDS; r++)); do
    pinned "$BIN/bench_studydialog" >"$WORK/o.txt" 2>&1
    o+=("$(figure "$WORK/o.txt" "results test on SQLite, best of 5:")")
    pinned "$PY" bench/resultstest_sqlite_timing.py >"$WORK/p.txt" 2>&1
    p+=("$(figure "$WORK/p.txt" "results test sqlite3, best of 5:")")
  done
  report "study dialog results test" ms "< 50 ms SQLite" "${o[@]}" -- "${p[@]}"
fi
# One fitting step of the study dialog (a modelYOffsetSpin step, 128 sensors on the 16002-vertex
# head: cache deletion, spherified mesh, vertex reset, sensor remap), ms, against the numpy
# replica of the same projection, cache files and nearest-vertex search.
if wanted studydialog && have bench_studydialog; then
  o=() p=()
  for ((r = 0; r < ROUNDS; r++)); do
    pinned "$BIN/bench_studydialog" >"$WORK/o.txt" 2>&1
    o+=("$(figure "$WORK/o.txt" "fitting step, 128 sensors, median of 20:")")
    if havePy numpy; then
      pinned "$PY" bench/fittingstep_numpy_timing.py >"$WORK/p.txt" 2>&1
      p+=("$(figure "$WORK/p.txt" "fitting step, 128 sensors on 16002 vertices, median of 20:")")
    fi
  done
  report "study dialog fitting step" ms "< 100 ms" "${o[@]}" -- "${p[@]}"
fi
# Mapper activation, 256 sensors, 4 x 100 frames, filled and empty cache folders, against the
# numpy replica of the same maths and MNE's interpolation matrix 256 -> 16002.
if wanted scalpmaps && have bench_scalpmaps; then
  o=() e=() p=() m=()
  for ((r = 0; r < ROUNDS; r++)); do
    pinned "$BIN/bench_scalpmaps" >"$WORK/o.txt" 2>&1
    o+=("$(figure "$WORK/o.txt" "filled cache folders:")")
    e+=("$(figure "$WORK/o.txt" "empty cache folders:")")
    if havePy numpy; then
      pinned "$PY" bench/scalpmaps_numpy_timing.py >"$WORK/p.txt" 2>&1
      p+=("$(figure "$WORK/p.txt" "4 x 100 frames:")")
      m+=("$(figure "$WORK/p.txt" "256 -> 16002:")")
    fi
  done
  report "scalp maps, filled cache" s "<= 0.3 s" "${o[@]}" -- "${p[@]}"
  report "scalp maps, empty cache" s "<= 1 s" "${e[@]}" -- "${m[@]}"
fi
# The workspace's display and calculate-dialog groups of the 20-average session (about 400 keys),
# written and read on their own (no peer): milliseconds, each the median of seven inside the bench.
if wanted workspace && have bench_workspace; then
  o=() a=()
  for ((r = 0; r < ROUNDS; r++)); do
    pinned "$BIN/bench_workspace" >"$WORK/o.txt" 2>&1
    o+=("$(figure "$WORK/o.txt" "keys, write:")")
    a+=("$(figure "$WORK/o.txt" "keys, read:")")
  done
  report "workspace display+calc write" ms "< 20 ms" "${o[@]}" --
  report "workspace display+calc read" ms "< 20 ms" "${a[@]}" --
fi
# The artefact editing dialog's labels repainted as a threshold slider moves (no peer): a
# criterion label of 257 channels and the approximation label of 5,000 trials, ms per paint.
if wanted aemwidgets && have bench_aemwidgets; then
  o=() a=()
  for ((r = 0; r < ROUNDS; r++)); do
    pinned "$BIN/bench_aemwidgets" >"$WORK/o.txt" 2>&1
    o+=("$(figure "$WORK/o.txt" "257 values, threshold step:")")
    a+=("$(figure "$WORK/o.txt" "5000 trials, threshold step:")")
  done
  report "aem criterion label 257" ms "< 1 ms" "${o[@]}" --
  report "aem approx label 5000" ms "< 1 ms" "${a[@]}" --
fi
# The artefact editing dialog on 257 channels x 1000 trials: a recompute of one criterion
# (Maximum Std, spline weighting) and the approximation error of every trial, against the numpy
# replicas on the matrices the bench leaves (vectorised level masks; numpy.linalg.solve).
if wanted aem && have bench_aemdialog; then
  o=() p=() a=() q=()
  mkdir -p "$WORK/aem"
  for ((r = 0; r < ROUNDS; r++)); do
    pinned "$BIN/bench_aemdialog" --write "$WORK/aem" >"$WORK/o.txt" 2>&1
    o+=("$(figure "$WORK/o.txt" "recompute, one criterion (Maximum Std, spline weighting):")")
    a+=("$(figure "$WORK/o.txt" "excluded):")")
    if havePy numpy; then
      pinned "$PY" bench/aemcriteria_numpy_timing.py "$WORK/aem" >"$WORK/p.txt" 2>&1
      p+=("$(figure "$WORK/p.txt" "numpy recompute, one criterion (Maximum Std, spline weighting):")")
      q+=("$(figure "$WORK/p.txt" "(numpy.linalg.solve):")")
    fi
  done
  report "aem recompute" ms "peer/ours >= 5" "${o[@]}" -- "${p[@]}"
  report "aem approximation" s "peer/ours >= 1" "${a[@]}" -- "${q[@]}"
fi
# The artefact editing dialog's sorting buttons on 257 channels x 5,000 trials, each press with
# the redraw of the five maps and the selector refill (no peer runs these redraws). Measured
# 2026-12-20 (15 shared cores, load 14): trial sort median 0.24 s, channel sort 0.24 s.
if wanted aemsort && have bench_aemsort; then
  o=() c=()
  for ((r = 0; r < ROUNDS; r++)); do
    pinned "$BIN/bench_aemsort" >"$WORK/o.txt" 2>&1
    o+=("$(figure "$WORK/o.txt" "trial sort by approximation error, maps and selector:")")
    c+=("$(figure "$WORK/o.txt" "channel sort by one criterion, maps and selector:")")
  done
  report "aem trial sort 5000" s "< 0.3 s" "${o[@]}" --
  report "aem channel sort 257" s "-" "${c[@]}" --
fi
# Pointwise ANOVA permutation series (64 x 300 maps, 20 subjects x 2 x 2, F maps written per
# run) against MNE's f_mway_rm on the same data permuted: pinned to one core (ours one thread),
# then unpinned (ours on all cores, the peer one job as ever). The all-cores figure of ours is
# seconds for 1000 permutations. Measured 2026-12-20 (15 shared cores, load 24-31): ours 8.7 ms
# per permutation pinned (7.1-7.4 ms at load 4-7), 1000 permutations on all cores in 3.1 s
# (2.8-3.0 s at load 4-7); MNE 461 ms per permutation pinned, 458 ms unpinned. After the
# batched runs, the maps written on the workers and the AVX2 sums (load 19-22, a 15-thread
# spin test given about two cores): ours 2.3-2.7 ms per permutation pinned (100, 1000, 2000
# permutations), 1000 permutations on all cores in 1.3-1.6 s wall for 3.6 s of processor time
# (0.24 s per core); at load 28-29: 2.7-4.3 ms pinned, 1.56-1.86 s on all cores for 3.46 s of
# processor time. A 40-bin wavelet series on all cores peaks at 606 MB (246 MB of input floats).
if wanted pointwiseanova && have bench_pointwiseanova; then
  o=() p=() a=() q=()
  for ((r = 0; r < ROUNDS; r++)); do
    pinned "$BIN/bench_pointwiseanova" --one-thread >"$WORK/o.txt" 2>&1
    o+=("$(figure "$WORK/o.txt" "1 thread, 1000 permutations:")")
    "$BIN/bench_pointwiseanova" --all-cores >"$WORK/a.txt" 2>&1
    a+=("$(figure "$WORK/a.txt" " s, ")")
    if havePy mne; then
      pinned "$PY" bench/pointwiseanova_mne_timing.py >"$WORK/p.txt" 2>&1
      p+=("$(figure "$WORK/p.txt" "permutations: ")")
      "$PY" bench/pointwiseanova_mne_timing.py >"$WORK/q.txt" 2>&1
      q+=("$(figure "$WORK/q.txt" "permutations: ")")
    fi
  done
  report "pointwise anova 1 core" ms "<= 5 ms, >= 25x" "${o[@]}" -- "${p[@]}"
  report "pointwise anova all cores" ms "1000 in <= 1 s" "${a[@]}" -- "${q[@]}"
fi
# One observed pointwise map with p values (19200 points) against R's aov point by point,
# pinned to one core, then unpinned; R's figure is its per-point time times 19200. Measured
# 2026-12-20 (load 31): ours 48 ms pinned, 56 ms unpinned; R 285 s and 264 s.
if wanted pointwiseanova && have bench_pointwiseanova; then
  o=() p=() a=() q=()
  for ((r = 0; r < ROUNDS; r++)); do
    pinned "$BIN/bench_pointwiseanova" --observed >"$WORK/o.txt" 2>&1
    o+=("$(figure "$WORK/o.txt" "observed map with p:")")
    "$BIN/bench_pointwiseanova" --observed >"$WORK/a.txt" 2>&1
    a+=("$(figure "$WORK/a.txt" "observed map with p:")")
    if command -v Rscript >/dev/null; then
      pinned Rscript bench/rmanova_r_timing.R >"$WORK/p.txt" 2>&1
      p+=("$(awk -v s="$(figure "$WORK/p.txt" "ms per point, ")" 'BEGIN { if (s != "") printf "%.1f", s * 1000 }')")
      Rscript bench/rmanova_r_timing.R >"$WORK/q.txt" 2>&1
      q+=("$(awk -v s="$(figure "$WORK/q.txt" "ms per point, ")" 'BEGIN { if (s != "") printf "%.1f", s * 1000 }')")
    fi
  done
  report "rm anova map, 1 core" ms ">= 500x R" "${o[@]}" -- "${p[@]}"
  report "rm anova map, unpinned" ms ">= 500x R" "${a[@]}" -- "${q[@]}"
fi
# Value export filters: the calculator's low and high pass over 200 averages of 128 x 1000
# (transposes included) against scipy's filtfilt on the same matrices.
# Measured 2026-12-20 11:40 (15 shared cores, load 23-33; one core, 5 interleaved pairs): ours
# 0.18-0.22 s (median 0.21), filtfilt 1.72-2.12 s (median 1.83), 8.2-10.6 x; the whole export
# 0.88-1.09 s (median 0.98), peak 249 MB.
if wanted "value export filters" && have bench_valueexport; then
  o=() p=()
  for ((r = 0; r < ROUNDS; r++)); do
    pinned "$BIN/bench_valueexport" >"$WORK/o.txt" 2>&1
    o+=("$(figure "$WORK/o.txt" "transposes included): ")")
    if havePy scipy; then
      pinned "$PY" bench/valueexport_scipy_timing.py >"$WORK/p.txt" 2>&1
      p+=("$(figure "$WORK/p.txt" "filtfilt: ")")
    fi
  done
  report "value export filters" s "<= 0.25 x peer" "${o[@]}" -- "${p[@]}"
fi
# db value export: 300 sessions x 3000 beats x 20 marker segments on SQLite, the calculator's
# job (database input, interval means and medians, the long table) against Python's sqlite3 and
# numpy doing the same reads and statistics, in seconds; and the calculate dialog's channel and
# tag reads on opening against sqlite3's two statements alone, in milliseconds.
if wanted "db value export" && have bench_dbexport; then
  o=() p=() c=() q=()
  for ((r = 0; r < ROUNDS; r++)); do
    pinned "$BIN/bench_dbexport" >"$WORK/o.txt" 2>&1
    o+=("$(figure "$WORK/o.txt" "20 segments:")")
    c+=("$(figure "$WORK/o.txt" "together")")
    if havePy numpy; then
      pinned "$PY" bench/dbexport_sqlite_timing.py >"$WORK/p.txt" 2>&1
      p+=("$(figure "$WORK/p.txt" "job sqlite3:")")
      q+=("$(figure "$WORK/p.txt" "tags sqlite3:")")
    fi
  done
  report "db value export" s "<= peer" "${o[@]}" -- "${p[@]}"
  report "db value export dialog" ms "< 300 ms" "${c[@]}" -- "${q[@]}"
fi
# Cluster-level analysis: a pointwise series of 64 x 300 maps (20 subjects x 2 x 2, effect A)
# plus the cluster-level analysis of A, against MNE's spatio_temporal_cluster_test with f_mway_rm
# (A) on the same layout, adjacency and threshold: pinned to one core (ours one thread, MNE one
# job, ms per permutation at 1000), then unpinned (ours on all cores, MNE n_jobs=-1, s for 1000).
# Measured 2026-12-20 09:20 (15 shared cores, load 5-8; best of 3): ours pinned 3.18 ms per
# permutation at 1000 (series 2.86 s, analysis 0.23-0.32 s per 1000 files), 100/1000/2000 at
# 3.17/3.18/2.94 ms; all cores 0.53 s for 1000 and 1.15 s for 2000 (analysis 0.09-0.23 s and
# 0.21-0.27 s of it); the analysis alone 0.30-0.33 s per 1000 files on one worker, 0.14-0.17 s
# on 15. Earlier under load 20-23: MNE 245 ms per permutation pinned.
if wanted clusterlevel && have bench_clusterlevel; then
  o=() p=() a=() q=()
  for ((r = 0; r < ROUNDS; r++)); do
    pinned "$BIN/bench_clusterlevel" --one-thread >"$WORK/o.txt" 2>&1
    o+=("$(figure "$WORK/o.txt" "1 thread, 1000 permutations:")")
    "$BIN/bench_clusterlevel" --all-cores >"$WORK/a.txt" 2>&1
    a+=("$(figure "$WORK/a.txt" "1000 permutations:")")
    if havePy mne; then
      pinned "$PY" bench/clusterlevel_mne_timing.py 200 1 >"$WORK/p.txt" 2>&1
      p+=("$(figure "$WORK/p.txt" " s, ")")
      "$PY" bench/clusterlevel_mne_timing.py 1000 -1 >"$WORK/q.txt" 2>&1
      q+=("$(figure "$WORK/q.txt" "permutations: ")")
    fi
  done
  report "cluster level 1 core" ms ">= 10x MNE" "${o[@]}" -- "${p[@]}"
  report "cluster level all cores" s "1000: >= 5x MNE" "${a[@]}" -- "${q[@]}"
fi
# The statistics dialog's four-factor graph (2880 rows, nine panels) from "Graph" to the shown
# SVG, against R reading the same table, aggregate and nine barplot panels into svg().
if wanted "stats graphs" && have bench_statsgraphs; then
  o=() p=()
  for ((r = 0; r < ROUNDS; r++)); do
    pinned "$BIN/bench_statsgraphs" >"$WORK/o.txt" 2>&1
    o+=("$(figure "$WORK/o.txt" "ms per graph:")")
    if command -v Rscript >/dev/null; then
      pinned Rscript bench/statsgraphs_r_timing.R >"$WORK/p.txt" 2>&1
      p+=("$(figure "$WORK/p.txt" "ms per graph, ")")
    fi
  done
  report "stats graphs" ms "< 300 ms" "${o[@]}" -- "${p[@]}"
fi
# The program's ANOVA script for a 2 x 3 x 4 design of 40 subjects over Rserve, from connect
# to filled tables on a fresh connection (a fresh R: the package load included), against Rscript
# running the same statements in a fresh R (start included); the same design on a session that
# has its packages loaded; a fresh connection to a server that loads them as it starts (its
# configuration's "eval library(reshape2)"); and rnorm(1e6) fetched and decoded (no peer).
if { wanted "rserve anova" || wanted "rserve rnorm"; } && have bench_rserve; then
  o=() p=() w=() f=() n=()
  for ((r = 0; r < ROUNDS; r++)); do
    pinned "$BIN/bench_rserve" >"$WORK/o.txt" 2>&1
    o+=("$(figure "$WORK/o.txt" "ms per design over Rserve: ")")
    p+=("$(figure "$WORK/o.txt" "start included: ")")
    w+=("$(figure "$WORK/o.txt" "with its packages loaded: ")")
    f+=("$(figure "$WORK/o.txt" "server that preloads its packages: ")")
    n+=("$(figure "$WORK/o.txt" "rnorm(1e6): ")")
  done
  if wanted "rserve anova"; then
    report "rserve anova" ms "< 300 ms" "${o[@]}" -- "${p[@]}"
    report "rserve anova, pkgs loaded" ms "< 300 ms" "${w[@]}" -- "${p[@]}"
    report "rserve anova, server preloads" ms "< 300 ms" "${f[@]}" -- "${p[@]}"
  fi
  wanted "rserve rnorm" && report "rserve rnorm(1e6) fetch" ms "< 5 ms" "${n[@]}" --
fi
# The EEG view after openDataFile of a 64 ch x 2048 Hz x 600 s BDF (no peer): the first picture
# with curves (the stack's 100 ms deferred repaint included) and the traces' min/max levels ready,
# built meanwhile on a thread of their own (the view drawn again from them where its page needs
# them), seconds from the call; pinned to one core, then unpinned.
if wanted eegview && have bench_eegview; then
  o=() l=() a=() m=() w=() g=()
  for ((r = 0; r < ROUNDS; r++)); do
    pinned "$BIN/bench_eegview" --opening-only >"$WORK/o.txt" 2>&1
    o+=("$(figure "$WORK/o.txt" "first picture:")")
    l+=("$(figure "$WORK/o.txt" "levels ready:")")
    w+=("$(figure "$WORK/o.txt" "600 s, first picture:")")
    g+=("$(figure "$WORK/o.txt" "levels ready and drawn again:")")
    "$BIN/bench_eegview" --opening-only >"$WORK/a.txt" 2>&1
    a+=("$(figure "$WORK/a.txt" "first picture:")")
    m+=("$(figure "$WORK/a.txt" "levels ready:")")
  done
  report "eegview first picture" s "<= 0.3 s" "${o[@]}" --
  report "eegview levels ready" s "after it, refined" "${l[@]}" --
  report "eegview first pic all cores" s "<= 0.3 s" "${a[@]}" --
  report "eegview levels all cores" s "after it, refined" "${m[@]}" --
  # The whole 600 s on one page after its set-up (synthetic samples in the document): the first
  # picture from the samples, then the one from the levels (pinned).
  report "eegview 600 s page first" ms "<= 300 ms" "${w[@]}" --
  report "eegview 600 s page refined" ms "levels ready" "${g[@]}" --
fi
# VIEW RAW's memory as its window of a 256 ch x 2048 Hz x 600 s BDF (0.94 GB, written by the
# bench into a temporary folder) grows 10 -> 60 -> 300 -> 600 s and goes back to 10 s (no peer):
# per window the time to its picture (ms), the peak resident memory during the change and the
# resident memory after it (MB, VmHWM and VmRSS), and the bytes of the view's own sample
# buffers (MB). One run, unpinned: the figures are memory.
if wanted eegviewraw && have bench_eegviewraw; then
  "$BIN/bench_eegviewraw" >"$WORK/r.txt" 2>&1
  # The bound: twice the window's samples as 32-bit floats (256 x 2048 Hz x 8 bytes per second).
  for step in "10 s" "60 s" "300 s" "600 s" "back 10 s"; do
    bound=$(awk -v s="${step#back }" 'BEGIN { printf "%.0f", s * 256 * 2048 * 8 / 1048576 }')
    report "viewraw $step picture" ms "<= 3000 ms" "$(figure "$WORK/r.txt" "viewraw $step picture:")" --
    peak="<= $bound MB + start"
    [ "$step" = "back 10 s" ] && peak="the 600 s window's at its start"
    report "viewraw $step peak" MB "$peak" "$(figure "$WORK/r.txt" "viewraw $step peak:")" --
    report "viewraw $step resident" MB "<= $bound MB + start" "$(figure "$WORK/r.txt" "viewraw $step resident:")" --
    report "viewraw $step held" MB "<= $bound MB" "$(figure "$WORK/r.txt" "viewraw $step held:")" --
  done
fi
# The graphics view's step through a 6 s and a 600 s window (8 traces of 1 h at 1000 Hz in
# 1920 x 1080) on xcb under Xvfb, whose OpenGL is Mesa's llvmpipe: the view draws through the
# raster viewport there (the bench's first line names it). No peer; ms, the median of the bench's
# ten steps; the bench pinned, the X server not.
if wanted graphicsview && have bench_graphicsview && command -v xvfb-run >/dev/null; then
  o=() b=()
  viewport=""
  for ((r = 0; r < ROUNDS; r++)); do
    xvfb-run -a -s "-screen 0 1920x1080x24" taskset -c "$CORE" env QT_QPA_PLATFORM=xcb \
      "$BIN/bench_graphicsview" >"$WORK/o.txt" 2>&1
    o+=("$(figure "$WORK/o.txt" "window     6 s: one step")")
    b+=("$(figure "$WORK/o.txt" "window   600 s: one step")")
    viewport=$(sed -n 's/^graphics view, .* platform, \(.*\) viewport,.*/\1/p' "$WORK/o.txt")
  done
  report "graphicsview step 6 s" ms "<= 16 ms, ${viewport:-?} viewport" "${o[@]}" --
  report "graphicsview step 600 s" ms "<= 16 ms, ${viewport:-?} viewport" "${b[@]}" --
fi
# Warm CI on two cores: scripts/ci-time.sh --warm twice on one clean compiler cache of its own,
# the first run filling it, the second the warm one (target <= 10 min). Half an hour or more, so
# only on request: ONLY="ci warm" (CI_REF chooses the branch, default the one checked out).
if [ "$ONLY" = "ci warm" ]; then
  ref=${CI_REF:-$(git rev-parse --abbrev-ref HEAD)}
  minutes() { awk '/^ci-time: total/ { printf "%.2f", $3 + $5 / 60 }' "$1"; }
  CCACHE_DIR=$WORK/ccache bash scripts/ci-time.sh --warm --cores 2 --ref "$ref" >"$WORK/c1.txt" 2>&1
  CCACHE_DIR=$WORK/ccache ccache -z >/dev/null
  CCACHE_DIR=$WORK/ccache bash scripts/ci-time.sh --warm --cores 2 --ref "$ref" >"$WORK/c2.txt" 2>&1
  printf '%-26s filling run %6s min | warm run %6s min | %s\n' "ci warm (2 cores)" \
    "$(minutes "$WORK/c1.txt")" "$(minutes "$WORK/c2.txt")" "<= 10 min, load $(cut -d' ' -f1 /proc/loadavg)"
  grep -h '^ci-time: \(build\|tests\)' "$WORK/c2.txt" | sed 's/^/                             warm /'
  CCACHE_DIR=$WORK/ccache ccache -s | grep -m1 'Hits:' | sed 's/^ */                             warm cache /'
fi
exit 0
