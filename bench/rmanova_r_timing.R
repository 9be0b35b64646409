# Peer timing for bench_pointwiseanova's observed map: base R's aov (strata
# Error(subject/(A*B)), F and p of A, B and A:B from summary) at one data point of 20 subjects x
# 2 x 2 within cells, repeated over POINTS points (default 200) of random data. Prints ms per
# point and the seconds a 64 x 300 map (19200 points) would take.
# Usage: Rscript bench/rmanova_r_timing.R [points]
args <- commandArgs(trailingOnly = TRUE)
points <- if (length(args) > 0) as.integer(args[1]) else 200L
set.seed(2094)
subjects <- 20
frame <- data.frame(
  subject = factor(rep(1:subjects, times = 4)),
  A = factor(rep(c(1, 1, 2, 2), each = subjects)),
  B = factor(rep(c(1, 2, 1, 2), each = subjects))
)
values <- matrix(rnorm(nrow(frame) * points), nrow = nrow(frame))
keep <- numeric(0)
start <- proc.time()[["elapsed"]]
for (point in 1:points) {
  frame$y <- values[, point]
  s <- summary(aov(y ~ A * B + Error(subject / (A * B)), data = frame))
  keep <- c(keep, s[["Error: subject:A"]][[1]][1, "Pr(>F)"])
}
ms <- (proc.time()[["elapsed"]] - start) * 1000 / points
cat(sprintf("R %s aov, 20 subjects x 2 x 2, %d points: %.2f ms per point, %.1f s per 64 x 300 map\n",
            paste(R.version$major, R.version$minor, sep = "."), points, ms, ms * 19200 / 1000))
