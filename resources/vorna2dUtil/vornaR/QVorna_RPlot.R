# The statistics dialog's graph of an ANOVA's data table: the mean of dv in every cell of one to
# four grouping factors, with error bars, drawn as bars or lines and written as SVG. Base R only
# (graphics, grDevices, stats), so every R installation with an SVG device draws it.
#
# Layout: one or two factors give one 600 x 600 panel (the first factor along the x axis, the
# second as bar groups or lines); a third factor gives one 300 x 600 panel per level in a row; a
# fourth gives a grid of 300 x 300 panels, the third factor's levels down, the fourth's across.
# All panels share one y range, so only the first column carries a y axis.

# Colours of n series; the palette's name as the dialog shows it (blanks and case ignored).
qvorna.palette <- function(ColorMap, n) {
  n <- max(as.integer(n), 1L)
  switch(tolower(trimws(ColorMap)),
    terrain = terrain.colors(n),
    gray = gray(seq(0.25, 0.85, length.out = n)),
    cm = cm.colors(n),
    topo = topo.colors(n),
    heat = heat.colors(n),
    rainbow = rainbow(n),
    terrain.colors(n))
}

# Half-width of the error bar of one cell: standard error, standard deviation or the 95 %
# t-interval (any other text). NA for fewer than two values.
qvorna.halfwidth <- function(values, ErrorBarType) {
  n <- length(values)
  if (n < 2)
    return(NA_real_)
  s <- sd(values)
  if (identical(ErrorBarType, "Standard error"))
    return(s / sqrt(n))
  if (identical(ErrorBarType, "Standard deviation"))
    return(s)
  qt(0.975, n - 1) * s / sqrt(n)
}

# Cell means and error-bar bounds of dv: rows are the levels of Factors[1], columns those of
# Factors[2] (one unnamed column without it). Rows restricts the table (a logical per row) to one
# panel's level of the third and fourth factor. Empty cells stay NA.
qvorna.cellstats <- function(DataFr, Factors, ErrorBarType, ErrorBarScale, Rows = NULL) {
  levelsOf <- function(f) levels(as.factor(DataFr[[f]]))
  rowLabels <- levelsOf(Factors[1])
  twoFactors <- length(Factors) >= 2
  columnLabels <- if (twoFactors) levelsOf(Factors[2]) else ""
  a <- as.character(DataFr[[Factors[1]]])
  b <- if (twoFactors) as.character(DataFr[[Factors[2]]]) else rep("", nrow(DataFr))
  selected <- if (is.null(Rows)) rep(TRUE, nrow(DataFr)) else Rows
  M <- matrix(NA_real_, length(rowLabels), length(columnLabels))
  U <- M
  L <- M
  for (i in seq_along(rowLabels)) {
    for (j in seq_along(columnLabels)) {
      v <- DataFr$dv[selected & a == rowLabels[i] & b == columnLabels[j]]
      v <- v[is.finite(v)]
      if (length(v) == 0)
        next
      h <- ErrorBarScale * qvorna.halfwidth(v, ErrorBarType)
      M[i, j] <- mean(v)
      U[i, j] <- M[i, j] + h
      L[i, j] <- M[i, j] - h
    }
  }
  list(mean = M, upper = U, lower = L, rowLabels = rowLabels, columnLabels = columnLabels)
}

qvorna.errorbars <- function(x, lower, upper, colour) {
  ok <- is.finite(x) & is.finite(lower) & is.finite(upper) & upper > lower
  if (any(ok))
    arrows(x[ok], lower[ok], x[ok], upper[ok], angle = 90, code = 3, length = 0.04,
           col = colour[ok], lwd = 1.5)
}

# One panel. look: the texts and which axes and labels it shows.
qvorna.drawpanel <- function(stats, bars, ColorMap, errorBars, ylim, look) {
  M <- stats$mean
  nRows <- nrow(M)
  nColumns <- ncol(M)
  rowNames <- if (look$xTickLabels) stats$rowLabels else rep("", nRows)
  singleSeries <- nColumns < 2
  if (bars) {
    if (singleSeries) {
      colours <- qvorna.palette(ColorMap, nRows)
      mids <- barplot(M[, 1], names.arg = rowNames, col = colours, ylim = ylim, axes = FALSE,
                      xpd = FALSE)
      if (errorBars)
        qvorna.errorbars(mids, stats$lower[, 1], stats$upper[, 1], rep("black", nRows))
    } else {
      colours <- qvorna.palette(ColorMap, nColumns)
      mids <- barplot(t(M), beside = TRUE, names.arg = rowNames, col = colours, ylim = ylim,
                      axes = FALSE, xpd = FALSE)
      if (errorBars)
        qvorna.errorbars(as.vector(mids), as.vector(t(stats$lower)), as.vector(t(stats$upper)),
                         rep("black", length(mids)))
    }
    abline(h = 0, col = "gray40")
  } else {
    colours <- qvorna.palette(ColorMap, nColumns)
    x <- seq_len(nRows)
    offsets <- seq(0, 0.1, length.out = nColumns) - 0.05
    a <- x[1] + offsets[1]
    b <- x[nRows] + offsets[nColumns]
    margin <- if (b > a) (b - a) * 0.125 else 0.5
    plot.new()
    plot.window(xlim = c(a - margin, b + margin), ylim = ylim)
    for (j in seq_len(nColumns)) {
      lines(x + offsets[j], M[, j], col = colours[j], lwd = 2)
      points(x + offsets[j], M[, j], col = colours[j], pch = 16)
      if (errorBars)
        qvorna.errorbars(x + offsets[j], stats$lower[, j], stats$upper[, j],
                         rep(colours[j], nRows))
    }
    axis(1, at = x, labels = rowNames, tick = FALSE)
    box()
  }
  if (look$yAxis)
    axis(2, las = 1)
  title(xlab = look$xlab, ylab = look$ylab)
  if (look$legend && !singleSeries) {
    usr <- par("usr")
    if (bars)
      legend(usr[2], usr[4], legend = stats$columnLabels, fill = colours, bty = "n", xpd = NA)
    else
      legend(usr[2], usr[4], legend = stats$columnLabels, col = colours, lwd = 2, pch = 16,
             bty = "n", xpd = NA)
  }
}

# Qt's SVG renderer skips <symbol> elements, and cairo writes every glyph as one: as groups the
# texts show. The plot's title also goes in as the document's title.
qvorna.svgfixup <- function(SvgFile, title) {
  text <- readLines(SvgFile, warn = FALSE)
  text <- gsub("<symbol", "<g", text, fixed = TRUE, useBytes = TRUE)
  text <- gsub("</symbol>", "</g>", text, fixed = TRUE, useBytes = TRUE)
  escaped <- gsub("&", "&amp;", title, fixed = TRUE)
  escaped <- gsub("<", "&lt;", escaped, fixed = TRUE)
  escaped <- gsub(">", "&gt;", escaped, fixed = TRUE)
  open <- grep("<svg", text, fixed = TRUE, useBytes = TRUE)[1]
  if (!is.na(open))
    text <- append(text, paste0("<title>", escaped, "</title>"), after = open)
  writeLines(text, SvgFile)
}

qvorna.anovaplot <- function(DataFr, GroupingList, SvgFile, PlotType, ColorMap, ErrorBarStatus,
                             ErrorBarType, ErrorBarScale) {
  factors <- as.character(GroupingList)
  n <- length(factors)
  if (n < 1 || n > 4)
    stop("qvorna.anovaplot: one to four grouping factors are plotted, not ", n)
  for (name in c(factors, "dv"))
    if (!(name %in% names(DataFr)))
      stop("qvorna.anovaplot: the data frame has no column \"", name, "\"")
  bars <- identical(PlotType, "bar")
  errorBars <- isTRUE(ErrorBarStatus)
  title <- paste(factors, collapse = " x ")
  amplitude <- "Amplitude [\u00b5V]"
  levelsOf <- function(f) levels(as.factor(DataFr[[f]]))
  column <- function(f) as.character(DataFr[[f]])

  # The panels: their rows of the table and their look, in drawing order (row by row).
  panels <- list()
  panel <- function(rows, xlab, ylab, yAxis, xTickLabels, legend)
    list(rows = rows, look = list(xlab = xlab, ylab = ylab, yAxis = yAxis,
                                  xTickLabels = xTickLabels, legend = legend))
  twoFactors <- n >= 2
  if (n <= 2) {
    panels[[1]] <- panel(NULL, "", amplitude, TRUE, TRUE, twoFactors)
    grid <- c(1, 1)
    size <- c(600, 600)
  } else if (n == 3) {
    layers <- levelsOf(factors[3])
    for (p in seq_along(layers))
      panels[[p]] <- panel(column(factors[3]) == layers[p], layers[p],
                           if (p == 1) amplitude else "", p == 1, TRUE, p == length(layers))
    grid <- c(1, length(layers))
    size <- c(300 * length(layers), 600)
  } else {
    layers <- levelsOf(factors[3])
    stacks <- levelsOf(factors[4])
    for (r in seq_along(layers))
      for (c in seq_along(stacks))
        panels[[length(panels) + 1]] <- panel(
          column(factors[3]) == layers[r] & column(factors[4]) == stacks[c],
          if (r == length(layers)) stacks[c] else "", if (c == 1) layers[r] else "", c == 1,
          r == length(layers), r == 1 && c == length(stacks))
    grid <- c(length(layers), length(stacks))
    size <- c(300 * length(stacks), 300 * length(layers))
  }
  statistics <- lapply(panels, function(p)
    qvorna.cellstats(DataFr, factors[seq_len(min(n, 2))], ErrorBarType, ErrorBarScale, p$rows))

  # One y range for all panels: the means, the drawn error bars and, for bars, zero.
  span <- unlist(lapply(statistics, function(s)
    c(s$mean, if (errorBars) c(s$upper, s$lower))))
  span <- span[is.finite(span)]
  if (bars)
    span <- c(span, 0)
  ylim <- if (length(span)) range(span) else c(0, 1)
  if (diff(ylim) == 0)
    ylim <- ylim + c(-1, 1)
  ylim <- ylim + c(-0.05, 0.08) * diff(ylim)
  if (bars && length(span) && min(span) >= 0)
    ylim[1] <- 0 # bars of positive means stand on the x axis

  legendRoom <- if (twoFactors) 110 else 0 # pixels right of the panels for the legend
  # 72 pixels per inch: the svg device's sizes are inches.
  # The device reads its file name as a format (page numbers): a "%" of the path is doubled.
  svg(gsub("%", "%%", SvgFile, fixed = TRUE), width = (size[1] + legendRoom) / 72,
      height = (size[2] + 40) / 72, pointsize = 12, bg = "transparent")
  device <- dev.cur()
  done <- FALSE
  # A plot that fails leaves no half-written file behind.
  on.exit({
    if (device %in% dev.list())
      dev.off(device)
    if (!done)
      unlink(SvgFile)
  })
  par(mfrow = grid, oma = c(0, 0, 3, legendRoom / 14.4), family = "sans")
  for (p in seq_along(panels)) {
    look <- panels[[p]]$look
    par(mar = c(if (look$xTickLabels) 4 else 1.5, if (look$yAxis) 5 else 1, 1, 1))
    qvorna.drawpanel(statistics[[p]], bars, ColorMap, errorBars, ylim, look)
  }
  mtext(title, side = 3, outer = TRUE, line = 1, cex = 1.5)
  dev.off(device)
  qvorna.svgfixup(SvgFile, title)
  done <- TRUE
  invisible(SvgFile)
}
