// Types of the text2macro module: the core of the commands in WebAssembly.

/** The options of text2macro: -u, -t, -l LANGUAGE, -n and -s. */
export interface ConversionOptions {
  utf8?: boolean;
  translit?: boolean;
  /** Of LANGUAGES, as text2macro's -l takes it: 'uk', 'uk_UA.UTF-8', 'uk,de' (it implies translit); '' for each script's default. */
  language?: string;
  lineNumbers?: boolean;
  /** Read a text without a byte-order mark as UTF-16 little-endian. */
  utf16le?: boolean;
  summary?: boolean;
  /** The command's one line about what the input looks like, in the reports (the default); false leaves it out. */
  notes?: boolean;
}

/** Where a character without a key stands, and whether it was typed as its spelling. */
export interface Place {
  index: number;
  line: number;
  column: number;
  code: number;
  spelled: boolean;
}

export interface ConversionSink {
  /** The macro as it comes: a view valid during the call only. */
  macro(view: Uint8Array): void;
  /** The report lines, and the places of the characters without a key. */
  reports(bytes: Uint8Array, places: Place[]): void;
}

export type InputMode = '8-bit' | 'UTF-16LE' | 'UTF-16BE' | 'UTF-8';

/** A text or a macro as bytes; a string is refused with a TypeError. */
export type Bytes = Uint8Array | ArrayBuffer | ArrayBufferView;

/** One at a time: another startConversion() or convert() throws until this one is finished or cancelled. */
export interface Conversion {
  /** Throws once the conversion is finished or cancelled. */
  push(bytes: Bytes): void;
  /** Reads the rest of a UTF-8 text that has met only ASCII as 8-bit; false in a sequence. */
  restAs8bit(): boolean;
  /** `wordsWanted`: the text had Thai, Lao, Khmer or Burmese and no word file cut it (see useWordFile). */
  finish(): { mode: InputMode; unitCount: number; characterCount: number; wordsWanted: boolean };
  /** Ends the conversion at once, handing on nothing more. */
  cancel(): void;
}

export interface Key {
  group: number;
  line: number;
}

/** A macro's first problem, as macro2text finds it. */
export interface Problem {
  offset: number;
  kind: string;
  word: number;
  key: Key | null;
  otherKey: Key | null;
  /** What macro2text says after "offset N: ". */
  message: string;
  /** The same in plain words, for a page. */
  sentence: string;
}

/** One at a time: another startPlayback() or play() throws until this one is finished or cancelled. */
export interface Playback {
  /** True once a problem has stopped the playback; throws once it is finished or cancelled. */
  push(bytes: Bytes): boolean;
  finish(): Problem | null;
  /** Ends the playback at once, handing on nothing more. */
  cancel(): void;
}

export interface Keyboard {
  down: Key | null;
  pending: 'shift' | 'case' | null;
  lowerCase: boolean;
}

export interface ReplayStep {
  typed: string | null;
  problem: Problem | null;
  keyboard: Keyboard;
  key?: Key | null;
  press?: boolean;
}

export interface Replay {
  header(bytes: Uint8Array): ReplayStep;
  record(bytes: Uint8Array): ReplayStep;
  jump(bytes: Uint8Array, stopOffset: number): ReplayStep;
  finish(trailingBytes: Uint8Array): ReplayStep;
  offset(): number;
}

export const FORMAT: Readonly<{ signature: string; headerSize: number; recordSize: number }>;
export const INPUT_MODES: InputMode[];
/** The languages of the `language` option, as ISO 639-1 codes (the option also takes `uk_UA.UTF-8`, `UK`, `uk,de`). */
export const LANGUAGES: readonly string[];
/** The system each language of LANGUAGES spells by, as its readers know it: 'ELOT 743 (2001)'. */
export const LANGUAGE_SYSTEMS: Readonly<Record<string, string>>;
/** A word of each language of LANGUAGES, which its rules spell as an example: 'Київ' (Kyiv). */
export const LANGUAGE_EXAMPLES: Readonly<Record<string, string>>;

/** text2macro on `bytes` as its standard input: the macro (standard output) and the report lines
 *  (standard error). */
export function convert(bytes: Bytes, options?: ConversionOptions): { macro: Uint8Array; reports: Uint8Array; wordsWanted: boolean };
/** The languages whose script is cut into words first, by the word file's lists. */
export const CUT_INTO_WORDS: readonly string[];
/** Hands over text2macro.words (copied) for every conversion after it: null where it is good, else what is wrong ("is damaged"); null drops the lists. */
export function useWordFile(bytes: Bytes | null): string | null;
export function startConversion(options: ConversionOptions | undefined, sink: ConversionSink): Conversion;
/** macro2text on `macro`: the text it types, and its first problem or null. */
export function play(macro: Bytes): { text: string; problem: Problem | null };
export function startPlayback(onText: (view: Uint8Array) => void): Playback;
export function startReplay(): Replay;

export function isMacro(start: Uint8Array): boolean;
export function markedEncoding(start: Uint8Array): InputMode | null;
export function spelling(code: number, encoding: InputMode): string;
export function firstBadUtf8Byte(bytes: Uint8Array, atEnd?: boolean): number;
export function unfinishedUtf8Tail(bytes: Uint8Array): number;
export function windows1252(byte: number): string;
export function keyName(key: Key | null): string;
/** The keyboard, drawn by the core, as SVG. */
export function keyboardPicture(): string;
/** A file's name as macro2text's messages show it. */
export function shownName(name: string): string;
