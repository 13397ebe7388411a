// The few WASI calls the module's C library makes: standard output and error (a failed check says
// why before the module stops), the clock, and file calls that have no file to act on. Each
// finished line goes to the console.
const BAD_FILE = 8;
const NOT_SEEKABLE = 70;

export function wasiCalls(memory, clock) {
  const decoder = new TextDecoder();
  const pending = { 1: '', 2: '' };
  const emit = (fd, text) => {
    const lines = (pending[fd] + text).split('\n');
    pending[fd] = lines.pop();
    for (const line of lines) (fd === 2 ? console.error : console.log)(`twofold: ${line}`);
  };
  return {
    fd_write(fd, iovs, iovsLength, writtenOut) {
      if (fd !== 1 && fd !== 2) return BAD_FILE;
      const view = new DataView(memory().buffer);
      let written = 0;
      for (let i = 0; i < iovsLength; i += 1) {
        const start = view.getUint32(iovs + i * 8, true);
        const length = view.getUint32(iovs + i * 8 + 4, true);
        emit(fd, decoder.decode(new Uint8Array(memory().buffer, start, length)));
        written += length;
      }
      view.setUint32(writtenOut, written, true);
      return 0;
    },
    fd_seek: () => NOT_SEEKABLE,
    fd_close: () => BAD_FILE,
    clock_time_get(_id, _precision, timeOut) {
      new DataView(memory().buffer).setBigUint64(timeOut, BigInt(Math.round(clock() * 1e6)), true);
      return 0;
    },
  };
}
