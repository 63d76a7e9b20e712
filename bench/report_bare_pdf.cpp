// The anchor of report_bench: what any program printing a record must do at
// least. Reads a record with a bare from_chars loop and writes a one-page A4
// PDF at 600 dpi with the frame and the four channels as full polylines, at
// the places and scales of the raw-signal report, with nothing else.
// usage: report_bare_pdf RECORD OUT.pdf
#include <QGuiApplication>
#include <QMarginsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QPolygon>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: report_bare_pdf RECORD OUT.pdf\n", stderr);
    return 2;
  }
  std::ifstream f(argv[1], std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  const std::string s = ss.str();
  // Seven header lines, then four counts per line.
  size_t pos = 0;
  for (int l = 0; l < 7 && pos != std::string::npos; ++l) pos = s.find('\n', pos) + 1;
  std::vector<int> voies[4];
  const char* p = s.data() + pos;
  const char* fin = s.data() + s.size();
  while (p < fin) {
    for (int c = 0; c < 4 && p < fin; ++c) {
      int v = 0;
      const auto r = std::from_chars(p, fin, v);
      voies[c].push_back(v);
      p = r.ptr;
      while (p < fin && (*p == ',' || *p == '\r' || *p == '\n' || *p == ' ')) ++p;
    }
  }

  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  QPdfWriter pdf(QString::fromLocal8Bit(argv[2]));
  pdf.setResolution(600);
  pdf.setPageSize(QPageSize(QPageSize::A4));
  pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
  QPainter painter(&pdf);
  const double cm = 600 / 2.54;
  auto at = [&](double v) { return static_cast<int>(std::lround(v * cm)); };
  QPen pen(Qt::black);
  pen.setWidth(6);
  painter.setPen(pen);
  painter.drawPolyline(QPolygon({QPoint(at(1), at(1)), QPoint(at(20), at(1)), QPoint(at(20), at(28)),
                                 QPoint(at(1), at(28)), QPoint(at(1), at(1))}));
  painter.drawLine(at(1), at(4.8), at(20), at(4.8));
  painter.drawLine(at(1), at(9.2), at(20), at(9.2));
  const QColor couleurs[4] = {QColor(255, 0, 0), QColor(0, 0, 255), QColor(0, 128, 0), QColor(0, 0, 255)};
  const double bases[4] = {11.75, 16.25, 25.25, 20.75};
  for (int c = 0; c < 4; ++c) {
    const auto& v = voies[c];
    if (v.size() < 2) continue;
    int pic = 15;
    for (int x : v) pic = std::max(pic, std::abs(x));
    const double pasX = at(17.5) / static_cast<double>(v.size() - 1), pasY = at(2) / static_cast<double>(pic);
    QPolygon trace;
    trace.reserve(static_cast<int>(v.size()) + 1);
    trace << QPoint(at(2), at(bases[c]));
    for (size_t i = 0; i < v.size(); ++i)
      trace << QPoint(at(2) + static_cast<int>(std::lround(i * pasX)),
                      at(bases[c]) - static_cast<int>(std::lround(v[i] * pasY)));
    pen.setColor(couleurs[c]);
    painter.setPen(pen);
    painter.drawPolyline(trace);
  }
  return painter.end() ? 0 : 1;
}
