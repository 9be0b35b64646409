// The signal-edit undo command on the document of an ECG run: for every edit type and target,
// redo, undo and redo again leave exactly the data of the first redo and of the start.
#include "ecgeditfixture.h"
#include "views/qvornagraphicsundocommand.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace {

using namespace QVornaDockWidgets;
using vornaTest::EcgEditWindow;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Every trace's columns, sample count and events, as text (NaN compares equal this way).
std::string documentState(EcgEditWindow& w) {
  // 17 significant digits tell any two different doubles apart, so even a rounding error left by
  // an undo shows in the text.
  std::ostringstream out;
  out.precision(17);
  // Covers every trace, not just the edited one, so an edit that reaches the wrong signal is
  // caught too.
  for (const vornaData::vornaDataTrace* t : w.window->doc->dataSets.front()->dataTraces) {
    out << "trace " << t->NumberOfSamples << " data";
    for (double v : t->Data)
      out << ' ' << v;
    out << " time";
    for (double v : t->Time)
      out << ' ' << v;
    for (const auto& list : t->EventLists) {
      out << "\n list";
      for (const auto& e : list.Events)
        out << " (" << e.EventTime << ',' << e.EventValueA << ',' << e.EventValueB << ','
            << e.EventLabel.toQString().toStdString() << ',' << e.EventExcluded << ','
            << e.EventCode << ',' << e.EventMarked << ')';
    }
    out << '\n';
  }
  return out.str();
}

struct Case {
  const char* name;
  int type;
  int target;
  // Sets the fields this edit needs and may also prepare the document, for example by excluding an
  // event. It therefore has to run before the starting state is recorded.
  std::function<void(QVornaUndoCommand&, EcgEditWindow&)> fill;
  // False for combinations whose redo must leave the document as it was.
  bool changes = true;
};

// Gives the command its document, view, type and target with neutral indices and values, which a
// case's fill then overwrites. Fields that a case leaves alone keep these defaults.
void common(QVornaUndoCommand& c, EcgEditWindow& w, int signal, int list, int type, int target) {
  c.setEditData(w.window->doc, w.view, w.window.get(), signal, list, type, target, 0, 0, 0, 0, 0, 0,
                {}, {}, {}, {}, {}, {}, false, kNaN, kNaN, kNaN, kNaN,
                QDateTime::currentDateTime());
}

TEST(GraphicsUndoCommand, RedoUndoRedoPerTypeAndTarget) {
  const int rr = EcgEditWindow::kRr;
  const int ecg = EcgEditWindow::kEcg;
  // Each case starts with R waves at 9, 10, 11 and 12 s, so the RR series is 1000, 1000, 1000, NaN
  // at positions 0 to 3. The old values are read from the document where the undo needs them.
  const std::vector<Case> cases = {
      {"SetValue Values", SetValue, Values,
       [&](QVornaUndoCommand& c, EcgEditWindow& w) {
         c.signalIndex = rr;
         c.newIndex = c.oldIndex = 1;
         c.newValue = 5;
         c.oldValue = w.rr()[1];
       }},
      {"SetValue Samples", SetValue, Samples,
       [&](QVornaUndoCommand& c, EcgEditWindow& w) {
         c.signalIndex = rr;
         c.newIndex = c.oldIndex = 1;
         c.newValue = 5;
         c.newTime = 10.1;
         c.oldValue = w.rr()[1];
         c.oldTime = w.rrTimes()[1];
       }},
      {"SetValue Events", SetValue, Events,
       [&](QVornaUndoCommand& c, EcgEditWindow&) {
         c.signalIndex = ecg;
         c.newIndex = c.oldIndex = 1;
         c.newTime = 10.05;
         c.oldTime = 10.0;
       }},
      {"SetValue EventValues", SetValue, EventValues,
       [&](QVornaUndoCommand& c, EcgEditWindow& w) {
         c.signalIndex = ecg;
         // Events of this list carry two values besides their time, so all three are replaced and
         // all three old ones kept.
         c.eventListIndex = 5;
         c.newIndex = 1;
         c.newTime = 9.85;
         c.newSecondValue = 10.3;
         c.newThirdValue = 0.2;
         const auto& e = w.events(5)[1];
         c.oldTime = e.EventTime;
         c.oldSecondValue = e.EventValueA;
         c.oldThirdValue = e.EventValueB;
       }},
      {"Delete Values", Delete, Values,
       [&](QVornaUndoCommand& c, EcgEditWindow& w) {
         c.signalIndex = rr;
         c.oldIndex = 0;
         // The interval from 9.0 to 11.0 once the wave at 10.0 is gone: 1000 + 1000.
         c.newValue = 2000;
         c.oldValue = w.rr()[0];
       }},
      {"Delete Samples", Delete, Samples,
       [&](QVornaUndoCommand& c, EcgEditWindow& w) {
         c.signalIndex = rr;
         c.oldIndex = 1;
         c.oldValue = w.rr()[1];
         c.oldTime = w.rrTimes()[1];
       }},
      {"Delete Events", Delete, Events,
       [&](QVornaUndoCommand& c, EcgEditWindow& w) {
         w.events()[1].EventExcluded = true; // comes back whole
         c.signalIndex = ecg;
         c.oldIndex = 1;
         c.oldTime = 10.0;
       }},
      {"Insert Values", Insert, Values,
       [&](QVornaUndoCommand& c, EcgEditWindow& w) {
         c.signalIndex = rr;
         c.newIndex = c.oldIndex = 0;
         c.newValue = 300;
         c.oldValue = w.rr()[0];
       }},
      {"Insert Samples", Insert, Samples,
       [&](QVornaUndoCommand& c, EcgEditWindow&) {
         c.signalIndex = rr;
         c.newIndex = 1;
         c.newValue = 700;
         c.newTime = 9.5;
       }},
      {"Insert Samples at the end", Insert, Samples,
       [&](QVornaUndoCommand& c, EcgEditWindow&) {
         c.signalIndex = rr;
         // With four samples at 0 to 3, position 4 is one past the last, the highest at which an
         // insertion is possible.
         c.newIndex = 4;
         c.newValue = kNaN;
         c.newTime = 13.5;
       }},
      {"Insert Events", Insert, Events,
       [&](QVornaUndoCommand& c, EcgEditWindow&) {
         c.signalIndex = ecg;
         c.newIndex = 1;
         c.newTime = 9.5;
       }},
      {"DeleteBox Values", DeleteBox, Values,
       [&](QVornaUndoCommand& c, EcgEditWindow& w) {
         c.signalIndex = rr;
         c.oldIndex = 0;
         // Three intervals joined, from 9.0 to 12.0, as when the waves at 10.0 and 11.0 both go.
         c.newValue = 3000;
         c.oldValue = w.rr()[0];
       }},
      {"DeleteBox Samples", DeleteBox, Samples,
       [&](QVornaUndoCommand& c, EcgEditWindow& w) {
         c.signalIndex = rr;
         c.oldIndices = {1, 2};
         c.oldValues = {w.rr()[1], w.rr()[2]};
         c.oldTimes = {w.rrTimes()[1], w.rrTimes()[2]};
       }},
      {"DeleteBox Events", DeleteBox, Events,
       [&](QVornaUndoCommand& c, EcgEditWindow& w) {
         // The fill hands over times only, so the flag can come back just if the command keeps the
         // removed events themselves.
         w.events()[2].EventExcluded = true;
         c.signalIndex = ecg;
         c.oldIndices = {1, 2};
         c.oldTimes = {10.0, 11.0};
       }},
      {"InsertBox Values", InsertBox, Values,
       [&](QVornaUndoCommand& c, EcgEditWindow& w) {
         c.signalIndex = rr;
         c.newIndex = c.oldIndex = 0;
         c.newValue = 300;
         c.oldValue = w.rr()[0];
       }},
      {"InsertBox Samples", InsertBox, Samples,
       [&](QVornaUndoCommand& c, EcgEditWindow&) {
         c.signalIndex = rr;
         // Positions in the series after the insertion: 9.0, 9.3, 9.6, 10.0. The three lists run
         // in parallel.
         c.newIndices = {1, 2};
         c.newValues = {300, 400};
         c.newTimes = {9.3, 9.6};
       }},
      {"InsertBox Events", InsertBox, Events,
       [&](QVornaUndoCommand& c, EcgEditWindow&) {
         c.signalIndex = ecg;
         c.newIndices = {1, 2};
         c.newValues = {300, 400};
         c.newTimes = {9.3, 9.6};
       }},
      {"Exclude Values", Exclude, Values,
       [&](QVornaUndoCommand& c, EcgEditWindow& w) {
         c.signalIndex = rr;
         // Positions with a gap between them: the interval at 1 must stay untouched.
         c.oldIndices = {0, 2};
         c.newValues = {kNaN, kNaN};
         c.oldValues = {w.rr()[0], w.rr()[2]};
       }},
      {"Exclude EventStates", Exclude, EventStates,
       [&](QVornaUndoCommand& c, EcgEditWindow&) {
         c.signalIndex = ecg;
         c.oldIndices = c.newIndices = {0, 2};
         // For event states the value is a flag, not a measurement: 0 excludes the event.
         c.newValues = {0, 0};
         c.oldValues = {1, kNaN}; // any value but 0 clears the flag
       }},
      {"Connect Values", Connect, Values,
       [&](QVornaUndoCommand& c, EcgEditWindow& w) {
         c.signalIndex = rr;
         c.oldIndices = {1, 2};
         c.newValues = {850, 860};
         c.oldValues = {w.rr()[1], w.rr()[2]};
       }},
      {"Connect Samples", Connect, Samples,
       [&](QVornaUndoCommand& c, EcgEditWindow& w) {
         c.signalIndex = rr;
         c.oldIndices = {1, 2};
         c.newValues = {850, 860};
         c.newTimes = {10.01, 11.01};
         c.oldValues = {w.rr()[1], w.rr()[2]};
         c.oldTimes = {w.rrTimes()[1], w.rrTimes()[2]};
       }},
      {"Connect Samples stretch", Connect, Samples,
       [&](QVornaUndoCommand& c, EcgEditWindow& w) {
         c.signalIndex = rr;
         // Replaces the whole stretch instead of pairing old and new entries one by one, so the
         // lists may differ in length: positions 1 to 3 give way to a single sample, and four
         // samples become two.
         c.replaceStretch = true;
         c.oldIndices = {1, 2, 3};
         c.newIndices = {1};
         c.newValues = {1500};
         c.newTimes = {10.5};
         c.oldValues = {w.rr()[1], w.rr()[2], w.rr()[3]};
         c.oldTimes = {w.rrTimes()[1], w.rrTimes()[2], w.rrTimes()[3]};
       }},
      {"Connect EventSeries", Connect, EventSeries,
       [&](QVornaUndoCommand& c, EcgEditWindow&) {
         c.signalIndex = ecg;
         // Two events give way to one at 10.5. The flag is needed here: without it this type and
         // target do nothing, as a case further down checks.
         c.replaceStretch = true;
         c.oldIndices = {1, 2};
         c.newIndices = {1};
         c.newTimes = {10.5};
         c.newValues = {1};
         c.oldTimes = {10.0, 11.0};
         c.oldValues = {1, 1};
       }},
      {"SetEventState Values", SetEventState, Values,
       [&](QVornaUndoCommand& c, EcgEditWindow& w) {
         c.signalIndex = rr;
         c.oldIndex = 1;
         c.newValue = kNaN;
         c.oldValue = w.rr()[1];
       }},
      {"SetEventState EventStates", SetEventState, EventStates,
       [&](QVornaUndoCommand& c, EcgEditWindow&) {
         c.signalIndex = ecg;
         c.oldIndex = 1;
         c.newValue = 0;
         c.oldValue = 1;
       }},
      {"ReactivateRWave EventStates", ReactivateRWave, EventStates,
       [&](QVornaUndoCommand& c, EcgEditWindow& w) {
         // The event has to be excluded from the start, otherwise the redo would change nothing
         // and the undo to 0 would not return to the starting state.
         w.events()[1].EventExcluded = true;
         c.signalIndex = ecg;
         c.oldIndex = 1;
         c.newValue = 1;
         c.oldValue = 0;
       }},
      {"Spline Values", Spline, Values,
       [&](QVornaUndoCommand& c, EcgEditWindow&) {
         c.signalIndex = ecg;
         c.oldIndices = {100, 101};
         c.newValues = {0.5, 0.6};
         // Undo returns to these values, so they have to equal what the ECG trace holds at 100 and
         // 101.
         c.oldValues = {0, 0};
       }},
      {"Smooth Values", Smooth, Values,
       [&](QVornaUndoCommand& c, EcgEditWindow&) {
         c.signalIndex = ecg;
         c.oldIndices = {100, 101};
         c.newValues = {0.5, 0.6};
         c.oldValues = {0, 0};
       }},
  };
  std::vector<Case> idle;
  // These type numbers must have no effect. The fill still provides valid positions and values, so
  // a command that did act on them would show in the document.
  for (int type : {3, 8, 9, 14})
    idle.push_back({"unused type", type, Values,
                    [&](QVornaUndoCommand& c, EcgEditWindow&) {
                      c.signalIndex = rr;
                      c.oldIndices = {0};
                      c.newValues = {1};
                      c.newIndex = 0;
                      c.newValue = 1;
                    },
                    false});
  idle.push_back({"Smooth Events", Smooth, Events,
                  [&](QVornaUndoCommand& c, EcgEditWindow&) {
                    c.signalIndex = ecg;
                    c.oldIndices = {0};
                    c.newValues = {1};
                  },
                  false});
  // The same edit as the stretch case above but with replaceStretch left off, which has to make it
  // idle.
  idle.push_back({"Connect EventSeries without stretch", Connect, EventSeries,
                  [&](QVornaUndoCommand& c, EcgEditWindow&) {
                    c.signalIndex = ecg;
                    c.oldIndices = {1, 2};
                    c.newIndices = {1};
                    c.newTimes = {10.5};
                  },
                  false});
  std::vector<Case> all = cases;
  all.insert(all.end(), idle.begin(), idle.end());
  for (const Case& k : all) {
    SCOPED_TRACE(k.name);
    // A new window per case, so no edit carries over into the next one.
    EcgEditWindow w({9.0, 10.0, 11.0, 12.0});
    QVornaUndoCommand command;
    common(command, w, 0, 0, k.type, k.target);
    k.fill(command, w);
    // Taken after the fill, because some fills exclude an event and the undo must return to that
    // state.
    const std::string start = documentState(w);
    command.redo();
    const std::string applied = documentState(w);
    // Checks both directions: a working edit must change something, an idle one nothing.
    EXPECT_EQ(applied != start, k.changes);
    command.undo();
    EXPECT_EQ(documentState(w), start);
    // A second redo shows that the undo left the command's own stored data usable.
    command.redo();
    EXPECT_EQ(documentState(w), applied);
    EXPECT_EQ(command.id(), k.type);
    // QUndoStack offers a new command to the previous one when their ids match, and here the id is
    // just the edit type. Refusing keeps two edits of the same type as separate undo steps.
    EXPECT_FALSE(command.mergeWith(&command));
  }
}

TEST(GraphicsUndoCommand, StretchReplacementLengthAndEnds) {
  // n - (l - f + 1) + |V| for a stretch inside, at the start (empty head) and at the end.
  struct Stretch {
    std::vector<int32_t> positions;
    arma::vec values;
    std::vector<double> expected;
  };
  // The series is 1000 four times and then NaN, so n = 5. The lengths are 5 - 2 + 1 = 4, 5 - 2 + 3
  // = 6 and 5 - 3 + 1 = 3. The last case names just 2 and 4, yet position 3 goes as well: the
  // first and last positions bound the stretch.
  const Stretch stretches[] = {
      {{1, 2}, {7}, {1000, 7, 1000, kNaN}},
      {{0, 1}, {7, 8, 9}, {7, 8, 9, 1000, 1000, kNaN}},
      {{2, 4}, {7}, {1000, 1000, 7}},
  };
  for (const Stretch& s : stretches) {
    EcgEditWindow w({9.0, 10.0, 11.0, 12.0, 13.0});
    const size_t n = w.rr().size();
    QVornaUndoCommand command;
    common(command, w, EcgEditWindow::kRr, 0, Connect, Samples);
    command.replaceStretch = true;
    command.oldIndices = s.positions;
    command.newValues = s.values;
    // One time per value: 21, 22 and so on. Values and times must have the same length; the times
    // themselves are not compared.
    command.newTimes = arma::regspace(1, double(s.values.n_elem)) + 20.0;
    command.redo();
    const size_t f = size_t(s.positions.front());
    const size_t l = size_t(s.positions.back());
    EXPECT_EQ(w.rr().size(), n - (l - f + 1) + s.values.n_elem);
    // Samples and times must stay equally long, since they are read by the same position.
    EXPECT_EQ(w.rrTimes().size(), w.rr().size());
    EXPECT_TRUE(vornaTest::sameSeries(w.rr(), s.expected));
  }
}

TEST(GraphicsUndoCommand, StoredPositionsOutsideTheDataAreSkipped) {
  EcgEditWindow w({9.0, 10.0, 11.0});
  const std::string start = documentState(w);
  QVornaUndoCommand command;
  common(command, w, EcgEditWindow::kRr, 0, Delete, Samples);
  // The series has positions 0 to 2. The redo must remove nothing, and the undo must then not
  // insert a sample that was never taken out.
  command.oldIndex = 7;
  command.redo();
  command.undo();
  QVornaUndoCommand events;
  common(events, w, EcgEditWindow::kEcg, 0, DeleteBox, Events);
  // One valid position and one outside the list of three. The event at 10.0 goes and comes back,
  // while no event at 99.0 may appear on undo.
  events.oldIndices = {1, 9};
  events.oldTimes = {10.0, 99.0};
  events.redo();
  events.undo();
  // One comparison covers both commands, as each must have returned the document to its start.
  EXPECT_EQ(documentState(w), start);
}

} // namespace
