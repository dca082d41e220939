// Where UTF-8 goes wrong, to the byte: the worker's validation only learns
// that a slice is not UTF-8; these say at which byte, across slices, with
// the same rules as the core's decoder (no overlong form, no surrogate,
// nothing above U+10FFFF, nothing cut short).

// The bytes that a sequence led by `lead` takes, and the range of its second
// byte; size 0 for a byte that leads none.
function sequenceOf(lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return { size: 2, low: 0x80, high: 0xBF };
  if (lead >= 0xE0 && lead <= 0xEF) return { size: 3, low: lead === 0xE0 ? 0xA0 : 0x80, high: lead === 0xED ? 0x9F : 0xBF };
  if (lead >= 0xF0 && lead <= 0xF4) return { size: 4, low: lead === 0xF0 ? 0x90 : 0x80, high: lead === 0xF4 ? 0x8F : 0xBF };
  return { size: 0 };
}

// The index of the first byte of `bytes` that is no part of a valid
// sequence, or -1. A sequence cut short by the end is bad only `atEnd`.
export function firstBadByte(bytes, atEnd) {
  for (let at = 0; at < bytes.length;) {
    const lead = bytes[at];
    if (lead < 0x80) {
      at += 1;
      continue;
    }
    const { size, low, high } = sequenceOf(lead);
    if (size === 0) return at;
    for (let i = 1; i < size; ++i) {
      if (at + i >= bytes.length) return atEnd ? at : -1;
      const next = bytes[at + i];
      if (next < (i === 1 ? low : 0x80) || next > (i === 1 ? high : 0xBF)) return at;
    }
    at += size;
  }
  return -1;
}

// How many of the last bytes of `bytes` (valid UTF-8 so far) begin a
// sequence that the next bytes must finish: 0 to 3.
export function unfinishedTail(bytes) {
  for (let back = 1; back <= 3 && back <= bytes.length; ++back) {
    const byte = bytes[bytes.length - back];
    if ((byte & 0xC0) === 0x80) continue;
    return sequenceOf(byte).size > back ? back : 0;
  }
  return 0;
}
