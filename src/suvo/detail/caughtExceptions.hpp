#pragma once

namespace suvo::detail {

// A segment's first frame catches what leaves the call, to throw it on from the caller's stack. A foreign
// exception (a thread's cancellation, pthread_exit(), another language's exception) must then pass as it
// would through a plain call: these two calls keep the C++ runtime's record of the thread's exceptions as
// a plain call leaves it.

/// Takes the exceptions that the thread is handling off the runtime's record, as a foreign exception
/// reaches the segment's first frame: the runtime ends the process when it catches one while the thread
/// handles another. Gives what putBackCaughtExceptions() takes.
void* takeCaughtExceptions() noexcept;
void putBackCaughtExceptions(void* caught) noexcept;

/// Throws on the foreign exception that the segment caught, counted as uncaught no more than it was.
[[noreturn]] void rethrowForeignException();

} // namespace suvo::detail
