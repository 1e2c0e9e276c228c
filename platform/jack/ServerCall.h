#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

// A call into libjack that waits for the server's answer (deactivating,
// disconnecting, unregistering, closing) waits for ever on a server that has
// stopped (a stalled or SIGSTOPped jackd looks the same). Such calls are
// bounded: a server that has not answered in a few seconds is taken for
// gone, as a dead one is, and whoever waited goes on.
namespace jackcall {

constexpr std::chrono::seconds kAnswerLimit {3};

// Runs call on a thread of its own and waits at most kAnswerLimit for it to
// return; answers what it returned, or null when it has not. A call that has
// not returned is left to finish on its thread: it must hold nothing of the
// caller's by reference. While one call to a server ("default" for JACK's
// default one) is still unanswered, the next to it answers null at once: the
// exit does not wait once for each client of the same stopped server.
std::optional<int> Answer(const std::string& server, std::function<int()> call);

}  // namespace jackcall
