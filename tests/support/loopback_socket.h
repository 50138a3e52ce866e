#pragma once

// A TCP socket listening on 127.0.0.1 at a port the kernel picks, with that backlog. Answers the
// socket and sets port, or -1 when it cannot be made.
int ListenOnLoopback(int backlog, int& port);
