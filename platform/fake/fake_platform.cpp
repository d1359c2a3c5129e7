// The scripted platform of the tests: handles with scripted input, recorded
// writes, and failures made to order.
#include "platform/fake/fake_platform.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>

namespace fake_platform {
namespace {

// Tests script each handle in advance through the fake_platform functions, and the platform
// functions below play that script back. They share one global state, recording each read and
// write and finding an order for it by its call number on that handle. An Outcome is such an
// order: a failure with its error code, or a success that limits how many bytes a write accepts.
struct Outcome {
  bool fails;
  std::uint32_t error;     // when it fails
  std::uint32_t accepted;  // for a short write
};

// Outcomes are keyed by call number, counted from 1 separately for reads and writes of this
// handle. A call without an entry succeeds normally unless the handle is invalid.
struct HandleScript {
  std::deque<std::string> input;
  std::map<int, Outcome> read_outcomes;
  std::map<int, Outcome> write_outcomes;
  bool invalid = false;
  bool device = false;
  bool console = false;
  std::vector<ReadCall> reads;
  std::vector<WriteCall> writes;
};

struct State {
  std::map<Handle, HandleScript> handles;
  Handle standard_input = 0;
  Handle standard_output = 1;
  Handle standard_error = 2;
  std::uint32_t code_page = 0;
  std::uint32_t last_error = 0;
  bool console_program = false;
  bool exited = false;
  std::uint32_t exit_code = 0;
};

State state;

// An unknown handle gets a default script on first use, even from a query, so it behaves as a
// valid handle with no input.
HandleScript& script(Handle handle) { return state.handles[handle]; }

// Returns false so that a failing call can record its error and return in one statement.
// Successful calls leave the last error as it was.
bool fail(std::uint32_t error) {
  state.last_error = error;
  return false;
}

}  // namespace

// Also restarts the call numbering and ends the life of references obtained from reads() and
// writes().
void reset() { state = State{}; }

void set_standard_handle(platform::StandardHandle which, Handle handle) {
  switch (which) {
    case platform::StandardHandle::input: state.standard_input = handle; break;
    case platform::StandardHandle::output: state.standard_output = handle; break;
    case platform::StandardHandle::error: state.standard_error = handle; break;
  }
}

// An empty piece is kept too: it makes one read succeed with 0 bytes, even when more pieces
// follow.
void add_input(Handle handle, const std::string& piece) {
  script(handle).input.push_back(piece);
}

void fail_read(Handle handle, int call, std::uint32_t error) {
  script(handle).read_outcomes[call] = Outcome{true, error, 0};
}

void fail_write(Handle handle, int call, std::uint32_t error) {
  script(handle).write_outcomes[call] = Outcome{true, error, 0};
}

void short_write(Handle handle, int call, std::uint32_t accepted) {
  script(handle).write_outcomes[call] = Outcome{false, 0, accepted};
}

void make_invalid(Handle handle) { script(handle).invalid = true; }

void set_character_device(Handle handle, bool device) {
  script(handle).device = device;
}

void set_console(Handle handle, bool console) {
  script(handle).console = console;
}

void set_console_output_code_page(std::uint32_t code_page) {
  state.code_page = code_page;
}

const std::vector<ReadCall>& reads(Handle handle) {
  return script(handle).reads;
}

const std::vector<WriteCall>& writes(Handle handle) {
  return script(handle).writes;
}

// Failed writes add nothing, since their accepted count stays 0; a short write adds only its
// accepted prefix.
std::string written(Handle handle) {
  std::string all;
  for (const WriteCall& call : script(handle).writes) {
    all.append(call.bytes, 0, call.accepted);
  }
  return all;
}

bool console_program_marked() { return state.console_program; }
bool exited() { return state.exited; }
std::uint32_t exit_code() { return state.exit_code; }

}  // namespace fake_platform

namespace platform {

using fake_platform::HandleScript;

void mark_console_program() { fake_platform::state.console_program = true; }

Handle standard_handle(StandardHandle which) {
  switch (which) {
    case StandardHandle::input: return fake_platform::state.standard_input;
    case StandardHandle::output: return fake_platform::state.standard_output;
    case StandardHandle::error: return fake_platform::state.standard_error;
  }
  return -1;
}

bool is_character_device(Handle handle) {
  const HandleScript& script = fake_platform::script(handle);
  return script.device && !script.invalid;
}

bool read_file(Handle handle, void* buffer, std::uint32_t size,
               std::uint32_t& delivered) {
  HandleScript& script = fake_platform::script(handle);
  const int call = static_cast<int>(script.reads.size()) + 1;
  delivered = 0;
  // Recorded as failed with 0 bytes first, so the early returns below still leave an entry and use
  // up a call number.
  script.reads.push_back({size, 0, false});
  if (script.invalid) return fake_platform::fail(error_invalid_handle);
  const auto outcome = script.read_outcomes.find(call);
  if (outcome != script.read_outcomes.end() && outcome->second.fails) {
    // The input queue is untouched, so the next successful read still gets the piece.
    return fake_platform::fail(outcome->second.error);
  }
  // One read never joins two pieces. With "abcdef" queued, a read of 4 gives "abcd" and leaves
  // "ef" for the next. With nothing queued, the read succeeds with 0 bytes.
  if (!script.input.empty()) {
    std::string& piece = script.input.front();
    delivered = std::min<std::uint32_t>(size,
                                        static_cast<std::uint32_t>(piece.size()));
    std::memcpy(buffer, piece.data(), delivered);
    if (delivered == piece.size()) {
      script.input.pop_front();
    } else {
      piece.erase(0, delivered);
    }
  }
  script.reads.back() = {size, delivered, true};
  return true;
}

bool write_file(Handle handle, const void* bytes, std::uint32_t count,
                std::uint32_t& written) {
  HandleScript& script = fake_platform::script(handle);
  const int call = static_cast<int>(script.writes.size()) + 1;
  written = 0;
  // Keeps a copy of everything offered, including bytes that a short or failed write does not
  // accept.
  script.writes.push_back(
      {std::string(static_cast<const char*>(bytes), count), 0, false});
  if (script.invalid) return fake_platform::fail(error_invalid_handle);
  const auto outcome = script.write_outcomes.find(call);
  if (outcome != script.write_outcomes.end()) {
    if (outcome->second.fails) return fake_platform::fail(outcome->second.error);
    // Still a success: 10 bytes with a limit of 4 write 4, while 3 bytes write all 3.
    written = std::min(count, outcome->second.accepted);
  } else {
    written = count;
  }
  script.writes.back().accepted = written;
  script.writes.back().succeeded = true;
  return true;
}

std::uint32_t last_error() { return fake_platform::state.last_error; }

bool console_mode(Handle handle) {
  const HandleScript& script = fake_platform::script(handle);
  return script.console && !script.invalid;
}

std::uint32_t console_output_code_page() {
  return fake_platform::state.code_page;
}

// Keeps only the low 32 bits, so on a 64-bit host the result may not identify the full address.
std::uint32_t report_address(const void* code_address) {
  return static_cast<std::uint32_t>(
      reinterpret_cast<std::uintptr_t>(code_address));
}

void exit_process(std::uint32_t code) {
  fake_platform::state.exited = true;
  fake_platform::state.exit_code = code;
  // Leaves by exception so the test process survives; the exit state is set first and stays
  // readable after the catch.
  throw fake_platform::ProcessExit{code};
}

}  // namespace platform
