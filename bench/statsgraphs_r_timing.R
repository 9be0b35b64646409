# Peer of bench/statsgraphs_bench.cpp: the same 2,880-row table (subject, A 4, B 2, C 3, D 3, dv),
# its cell means by aggregate and the nine panels (C x D) of grouped bars drawn with barplot into
# svg(). Prints the median of five runs after one unmeasured run.
d <- expand.grid(D = 1:3, C = 1:3, B = 1:2, A = 1:4, subject = 1:40)
set.seed(95)
d$dv <- d$A + 0.5 * d$B - 0.3 * d$C + 0.2 * d$D + runif(nrow(d))
path <- tempfile(fileext = ".txt")
write.table(d[, c("subject", "A", "B", "C", "D", "dv")], path, sep = "\t", quote = FALSE,
            row.names = FALSE)
svgfile <- tempfile(fileext = ".svg")
one <- function() {
  t <- read.table(path, header = TRUE)
  m <- aggregate(dv ~ A + B + C + D, t, mean)
  svg(svgfile, width = 9, height = 9)
  par(mfrow = c(3, 3))
  for (c in 1:3) for (dd in 1:3) {
    p <- m[m$C == c & m$D == dd, ]
    barplot(t(matrix(p$dv, nrow = 4)), beside = TRUE, main = paste("C", c, "D", dd))
  }
  invisible(dev.off())
}
one()
times <- sapply(1:5, function(i) system.time(one())[["elapsed"]])
cat(sprintf("four-factor graph in R: ms per graph, %.1f\n", median(times) * 1000))
