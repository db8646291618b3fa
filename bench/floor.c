/* The floor that the program's start is measured against: the least a form
 * program must do. It reads its whole definition (the file named as its
 * argument, else standard input), draws one 24-line frame on standard error,
 * with colours, inside the synchronized-output marks, and exits. */
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

static char buf[1 << 16];

int main(int argc, char** argv) {
  int fd = argc > 1 ? open(argv[1], O_RDONLY) : 0;
  long lines = 0;
  ssize_t n;
  if (fd < 0) {
    return 1;
  }
  while ((n = read(fd, buf, sizeof buf)) > 0) {
    for (ssize_t i = 0; i < n; ++i) {
      lines += buf[i] == '\n';
    }
  }
  char frame[8192];
  size_t len = 0;
  /* CSI ? 2026 h: begin synchronized output; CSI H CSI 2 J: home and clear. */
  len += (size_t)snprintf(frame + len, sizeof frame - len, "\x1b[?2026h\x1b[H\x1b[2J");
  for (int row = 0; row < 23; ++row) {
    /* SGR bold and colour 86 for the text, SGR 0 to reset. */
    len += (size_t)snprintf(frame + len, sizeof frame - len,
                            "\x1b[1;38;5;86m  Campo %2d de %ld: %-40s\x1b[0m\r\n", row, lines,
                            "valor");
  }
  /* The last line carries the same word the form's button line does. */
  len += (size_t)snprintf(frame + len, sizeof frame - len, "  [ Aceptar ]  [ Cancelar ]");
  /* CSI ? 2026 l: end synchronized output. */
  len += (size_t)snprintf(frame + len, sizeof frame - len, "\x1b[?2026l");
  return write(2, frame, len) == (ssize_t)len ? 0 : 1;
}
