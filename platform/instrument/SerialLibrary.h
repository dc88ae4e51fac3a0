#pragma once
// The serial-line library's nine entry points, exported by the instrument
// library and loaded by the name the configuration database gives
// ("V24.DLL"). Ports are numbered from 1. v24gets answers the characters
// read including the terminator, or kV24Timeout; v24getc kV24Timeout too.
extern "C" {
constexpr int kV24Timeout = -101;
int v24open(int port, long baudRate, int byteSize, char parity, int stopBits, int flowControl, int inQueue,
            int outQueue);
void v24close(int port);
int v24sends(int port, const char* text);
int v24gets(int port, char* buffer, int size, char terminator);
void v24settimeout(long milliseconds);
void v24flush(int port);
void v24free(int port);
int v24getc(int port, char* character);
int v24putc(int port, char character);
}
