/* The floor of a whole run: the calculator's dialogue written the shortest
   way with the C library. One read of the whole input, strtold for the two
   numbers (stored as doubles, as the calculator stores them), the operation
   in long double, snprintf("%6.3Lf") for the result and one write of the
   prompts and the result line. For the worked input (7, 2, "/") it writes
   the same 56 bytes as the calculator. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static const char prompts[] =
    "vvedit chuslo a=vvedit chuslo b=vvedit operaciyu";

int main(void) {
  char input[512];
  const ssize_t got = read(0, input, sizeof input - 1);
  if (got < 0) return 1;
  input[got] = '\0';

  char* p = input;
  const double a = (double)strtold(p, &p);
  const double b = (double)strtold(p, &p);
  while (*p == '\r' || *p == '\n' || *p == ' ' || *p == '\t') ++p;
  const char operation = *p;

  char output[256];
  memcpy(output, prompts, sizeof prompts - 1);
  int length = (int)sizeof prompts - 1;
  const long double x = a, y = b;
  long double result = 0.0L;
  switch (operation) {
    case '+': result = x + y; break;
    case '-': result = x - y; break;
    case '*': result = x * y; break;
    case '/': result = x / y; break;
    default:
      length += snprintf(output + length, sizeof output - (size_t)length,
                         "operation not\r\n");
      return write(1, output, (size_t)length) == length ? 0 : 1;
  }
  length += snprintf(output + length, sizeof output - (size_t)length,
                     "%6.3Lf\r\n", result);
  return write(1, output, (size_t)length) == length ? 0 : 1;
}
