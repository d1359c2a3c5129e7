// The run-time error report and its backtrace.
#pragma once

#include <cstdint>

#include "calculator/run.h"
#include "console/text_stream.h"

// The walk stops once it has counted more records than this after writing a
// line: on a character device at most max_backtrace_frames + 1 lines (9),
// on any other handle at most max_counted_frames + 1 (257).
constexpr std::uint16_t max_backtrace_frames = 8;
constexpr int max_counted_frames = 256;

constexpr int hex_address_length = 8;
constexpr int backtrace_line_length = 11;

// The address as 8 upper-case hexadecimal digits, leading zeros kept.
void hex_address(std::uint32_t address, char (&text)[hex_address_length]);

// "  $" followed by the hex_address of the address.
void backtrace_line(std::uint32_t address, char (&text)[backtrace_line_length]);

// One line per return address along the chain of frame records from
// `frame` toward the entry. A record is read only on the run's stack
// (platform::on_run_stack), and a link is followed only to an aligned frame
// above the one before: the walk ends quietly at the entry's null link or
// at the first link that is not so (after the record's own return address,
// where the record holds it), and needs neither a system call nor a
// handler.
void write_backtrace(TextStream& stream, Frame frame);

// "Runtime error <code> at $<address>", the address again, the backtrace
// from error_frame and an empty line, on report_out. Checks nothing.
void write_error_report();
