#pragma once

#include <functional>
#include <string>

// A measurement of audio recorded in real time through a server (JACK, or
// ALSA paced by its timer) can be spoilt by the machine alone: a server
// cycle that another process made late. Such a test may take its
// measurement again, at most as often as Q9_PACED_ATTEMPTS allows (the
// plain job sets 3; unset, once: the sanitizer jobs repeat nothing). Each
// attempt answers what it found wrong, with its figures and the server's
// xruns, or an empty text when it passed; each failed attempt is printed.
// Answers the last attempt's failure, or an empty text. Where late cycles
// only count (below), a take that failed while the server dropped cycles
// only counts too: those jobs measure nothing twice, and what a dropped
// cycle took is the server's, not the code's they check.
std::string Paced(const std::function<std::string(int attempt)>& measure);

// Called by the test's own JACK clients at each xrun the server tells them
// of, so that a take knows whether the server dropped cycles in it.
void NoteServerXrun();

// Late cycles of our own (process callbacks whose own time was longer than
// their period) are our fault, not the machine's: when Q9_LATE_CYCLES is
// "fail" (the plain job) any one fails the test; otherwise (the sanitizer
// jobs, whose code runs many times slower) they are only printed. A take
// measured through Paced() may count the late cycles within it as part of
// what it found wrong, so that a stall of the machine's own, which no clock
// of the thread can tell from ours, is taken again like a dropped server
// cycle, where a late cycle made by our code recurs in every take. Answers
// the failure, or an empty text.
std::string LateCyclesOfOurs(long late);
