// Strokes eight at a time, with AVX2 where the processor has it.
#include "playback/stroke_batches.h"

#include <array>
#include <bit>
#include <cassert>
#include <cstdint>

#include "playback/stroke_table.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define T2M_STROKE_BATCHES_AVX2 1
#include <immintrin.h>
#endif

namespace t2m {

namespace {

#ifdef T2M_STROKE_BATCHES_AVX2

// What a batch needs of each key slot, in one word: the characters in bytes
// 0 to 2 (alone, in lower case, shifted), what the key is in the top bits;
// 0 where the keyboard has no key.
constexpr std::uint32_t KEY_TYPES_CHARACTER = 1u << 31;
constexpr std::uint32_t KEY_IS_SHIFT = 1u << 30;
constexpr std::uint32_t KEY_IS_CASE_A = 1u << 29;
constexpr std::uint32_t KEY_IS_CASE_B = 1u << 28;
constexpr std::uint32_t KEY_HAS_SHIFTED = 1u << 27;

constexpr auto BATCH_KEYS = [] {
    std::array<std::uint32_t, KEY_SLOT_COUNT> keys{};
    for (std::size_t slot = 0; slot < KEY_SLOT_COUNT; ++slot) {
        const KeyCharacters& key = KEY_CHARACTERS[slot];
        const std::uint32_t roles[] = {0, KEY_TYPES_CHARACTER, KEY_IS_SHIFT, KEY_IS_CASE_A, KEY_IS_CASE_B};
        keys[slot] = roles[static_cast<std::size_t>(key.role)];
        if (keys[slot] == 0)
            continue;
        keys[slot] |= static_cast<unsigned char>(key.alone) |
                      static_cast<unsigned>(static_cast<unsigned char>(key.lower)) << 8 |
                      static_cast<unsigned>(static_cast<unsigned char>(key.shifted)) << 16 |
                      (key.shifted != 0 ? KEY_HAS_SHIFTED : 0);
    }
    return keys;
}();

// For each set of typing strokes in a batch (bit i for stroke i), the
// shuffle that puts their characters one after another.
constexpr auto TYPED_IN_ORDER = [] {
    std::array<std::array<unsigned char, 8>, 256> shuffles{};
    for (unsigned typing = 0; typing < 256; ++typing) {
        std::size_t next = 0;
        for (unsigned char stroke = 0; stroke < 8; ++stroke)
            if ((typing >> stroke & 1) != 0)
                shuffles[typing][next++] = stroke;
        while (next < 8)
            shuffles[typing][next++] = 0x80;
    }
    return shuffles;
}();

// The batch's shape follows the keyboard's: eight strokes to a byte of
// masks, a slot from four bits of line and two of group, four-byte words
// in eight-byte records.
static_assert(STROKE_BATCH_SIZE == 8, "the masks hold a bit a stroke in a byte; the shuffles order eight");
static_assert(KEY_LINE_COUNT <= 16 && KEY_GROUP_COUNT <= 4 && KEY_SLOT_COUNT == 64,
              "a slot is the line in bits 0 to 3 and the group in bits 4 and 5");
static_assert(KEY_GROUP_SHIFT >= 4, "the group is shifted down into bits 4 and 5 of a slot");
static_assert(MACRO_RECORD_SIZE == 8 && RECORD_EVENT_OFFSET == 4, "a 32-byte load holds two strokes of four words");

constexpr std::size_t BATCH_BYTES = STROKE_BATCH_SIZE * 2 * MACRO_RECORD_SIZE;
// How far ahead the loads are asked for: a mapped file's pages come from
// memory, and the processor's own prefetching stops at each 4 KiB page.
// Found by trying 1, 2, 4 and 8 KiB on the benchmark's macro.
constexpr std::size_t PREFETCH_DISTANCE = 8192;

#define T2M_AVX2 __attribute__((target("avx2,bmi,popcnt")))

T2M_AVX2 inline __m256i load_strokes(const unsigned char* at)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
}

// The top bit of each word, bit i for word i.
T2M_AVX2 inline unsigned top_bits(__m256i words)
{
    return static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(words)));
}

// All ones in word i where bit i of `mask` is set.
T2M_AVX2 inline __m256i each_stroke(unsigned mask)
{
    const __m256i stroke_bits = _mm256_setr_epi32(1, 2, 4, 8, 16, 32, 64, 128);
    return _mm256_cmpeq_epi32(_mm256_and_si256(_mm256_set1_epi32(static_cast<int>(mask)), stroke_bits), stroke_bits);
}

// Each 32-byte load holds two strokes of four words: tag, press event, tag,
// release event. The strokes' words are gathered into vectors of eight, in
// the strokes' order; the masks have bit i for stroke i.
template <bool KEEP_TEXT> T2M_AVX2 void play_batches_avx2(StrokeBatches& batches, const unsigned char* end)
{
    const __m256i tag = _mm256_set1_epi32(static_cast<int>(EVENT_TAG));
    const __m256i key_down = _mm256_set1_epi32(static_cast<int>(KEY_DOWN));
    const __m256i never_released = _mm256_set1_epi32(static_cast<int>(KEY_BITS_NEVER_SET | KEY_DOWN));
    const __m256i line_bits = _mm256_set1_epi32(static_cast<int>(KEY_LINE_BITS));
    const __m256i zero = _mm256_setzero_si256();
    const __m256i one = _mm256_set1_epi32(1);
    // Loads give strokes 0, 2, 4, 6 in the low half and 1, 3, 5, 7 in the high.
    const __m256i in_stroke_order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    const __m256i first_bytes = _mm256_setr_epi8(0, 4, 8, 12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0, 4, 8,
                                                 12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    const unsigned char* record = batches.record;
    unsigned char* out = batches.text;
    unsigned lower = batches.state & 1u;
    unsigned pending = batches.state >> 1;  // PendingStroke
    // The room the caller gives: a character for each record.
    [[maybe_unused]] const unsigned char* const room_end =
        out + static_cast<std::size_t>(end - record) / MACRO_RECORD_SIZE;
    while (static_cast<std::size_t>(end - record) >= BATCH_BYTES) {
        // Ahead of the window's end is no object to point at: the address is
        // worked out as a number, and a prefetch of it never faults.
        const std::uintptr_t ahead = reinterpret_cast<std::uintptr_t>(record) + PREFETCH_DISTANCE;
        _mm_prefetch(reinterpret_cast<const char*>(ahead), _MM_HINT_T0);
        _mm_prefetch(reinterpret_cast<const char*>(ahead + 64), _MM_HINT_T0);
        const __m256i strokes01 = load_strokes(record);
        const __m256i strokes23 = load_strokes(record + 32);
        const __m256i strokes45 = load_strokes(record + 64);
        const __m256i strokes67 = load_strokes(record + 96);
        const __m256 presses01 = _mm256_castsi256_ps(_mm256_unpacklo_epi64(strokes01, strokes23));
        const __m256 presses23 = _mm256_castsi256_ps(_mm256_unpacklo_epi64(strokes45, strokes67));
        const __m256 releases01 = _mm256_castsi256_ps(_mm256_unpackhi_epi64(strokes01, strokes23));
        const __m256 releases23 = _mm256_castsi256_ps(_mm256_unpackhi_epi64(strokes45, strokes67));
        const __m256i press_tags =
            _mm256_castps_si256(_mm256_shuffle_ps(presses01, presses23, _MM_SHUFFLE(2, 0, 2, 0)));
        const __m256i presses = _mm256_castps_si256(_mm256_shuffle_ps(presses01, presses23, _MM_SHUFFLE(3, 1, 3, 1)));
        const __m256i release_tags =
            _mm256_castps_si256(_mm256_shuffle_ps(releases01, releases23, _MM_SHUFFLE(2, 0, 2, 0)));
        const __m256i releases_loaded =
            _mm256_castps_si256(_mm256_shuffle_ps(releases01, releases23, _MM_SHUFFLE(3, 1, 3, 1)));
        // Both tags right, the press the release's key with KEY_DOWN, and
        // the release no bit that no key's release has.
        const __m256i formed = _mm256_and_si256(
            _mm256_and_si256(_mm256_cmpeq_epi32(press_tags, tag), _mm256_cmpeq_epi32(release_tags, tag)),
            _mm256_and_si256(_mm256_cmpeq_epi32(presses, _mm256_or_si256(releases_loaded, key_down)),
                             _mm256_cmpeq_epi32(_mm256_and_si256(releases_loaded, never_released), zero)));
        const __m256i releases = _mm256_permutevar8x32_epi32(releases_loaded, in_stroke_order);
        const __m256i lines = _mm256_and_si256(releases, line_bits);
        const __m256i one_line =
            _mm256_andnot_si256(_mm256_cmpeq_epi32(lines, zero),
                                _mm256_cmpeq_epi32(_mm256_and_si256(lines, _mm256_sub_epi32(lines, one)), zero));
        // The line is the position of the mask's bit: its exponent as a float.
        const __m256i line = _mm256_sub_epi32(_mm256_srli_epi32(_mm256_castps_si256(_mm256_cvtepi32_ps(lines)), 23),
                                              _mm256_set1_epi32(127));
        const __m256i slot = _mm256_or_si256(
            _mm256_and_si256(line, _mm256_set1_epi32(15)),
            _mm256_and_si256(_mm256_srli_epi32(releases, KEY_GROUP_SHIFT - 4), _mm256_set1_epi32(0x30)));
        const __m256i keys = _mm256_i32gather_epi32(reinterpret_cast<const int*>(BATCH_KEYS.data()), slot, 4);
        const __m256i good =
            _mm256_andnot_si256(_mm256_cmpeq_epi32(keys, zero),
                                _mm256_and_si256(_mm256_permutevar8x32_epi32(formed, in_stroke_order), one_line));
        const unsigned typing = top_bits(keys);
        const unsigned shift = top_bits(_mm256_slli_epi32(keys, 1));
        const unsigned case_a = top_bits(_mm256_slli_epi32(keys, 2));
        const unsigned case_b = top_bits(_mm256_slli_epi32(keys, 3));
        const unsigned has_shifted = top_bits(_mm256_slli_epi32(keys, 4));
        // What each stroke follows, and the strokes that break the rules
        // the player keeps: the first of them ends the batch early.
        const unsigned after_shift = (shift << 1 | (pending == 1 ? 1u : 0u)) & 0xFF;
        const unsigned after_case_a = (case_a << 1 | (pending == 2 ? 1u : 0u)) & 0xFF;
        const unsigned broken =
            (~top_bits(good) | (after_shift & ~has_shifted) | (after_case_a & ~case_b) | (case_b & ~after_case_a)) &
            0xFF;
        const unsigned count = broken != 0 ? static_cast<unsigned>(std::countr_zero(broken)) : 8u;
        if (count == 0)
            break;
        const unsigned kept = (1u << count) - 1;
        const unsigned toggles = case_b & kept;
        unsigned toggled = toggles ^ toggles << 1;
        toggled ^= toggled << 2;
        toggled ^= toggled << 4;
        const unsigned in_lower_case = ((toggled << 1) ^ (lower != 0 ? 0xFFu : 0u)) & 0xFF;
        // A check only needs the verdict: the characters are not packed.
        if constexpr (KEEP_TEXT) {
            const __m256i shifted = each_stroke(after_shift);
            const __m256i byte_of = _mm256_or_si256(
                _mm256_and_si256(shifted, _mm256_set1_epi32(16)),
                _mm256_andnot_si256(shifted, _mm256_and_si256(each_stroke(in_lower_case), _mm256_set1_epi32(8))));
            const __m256i front = _mm256_shuffle_epi8(_mm256_srlv_epi32(keys, byte_of), first_bytes);
            const __m128i typed = _mm_unpacklo_epi32(_mm256_castsi256_si128(front), _mm256_extracti128_si256(front, 1));
            const unsigned typed_kept = typing & kept;
            const __m128i order = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(TYPED_IN_ORDER[typed_kept].data()));
            // All eight bytes are stored, however few are typed: a batch
            // begins only with sixteen records left, so they fit the room.
            assert(out + STROKE_BATCH_SIZE <= room_end && "a batch's store stays in the room for its records");
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(typed, order));
            out += std::popcount(typed_kept);
        }
        lower ^= static_cast<unsigned>(std::popcount(toggles)) & 1u;
        const unsigned last = 1u << (count - 1);
        pending = (shift & last) != 0 ? 1u : (case_a & last) != 0 ? 2u : 0u;
        if (count < STROKE_BATCH_SIZE) [[unlikely]] {
            record += count * 2 * MACRO_RECORD_SIZE;
            break;
        }
        // A whole batch: the next address depends on no loaded byte, so the
        // loads of the batches ahead start while this one is checked.
        record += BATCH_BYTES;
    }
    batches.record = record;
    batches.text = out;
    batches.state = static_cast<std::uint8_t>(pending * 2 + lower);
}

bool has_avx2()
{
    static const bool has =
        __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("popcnt");
    return has;
}

#undef T2M_AVX2

#endif

}  // namespace

void play_stroke_batches(StrokeBatches& batches, const unsigned char* end)
{
#ifdef T2M_STROKE_BATCHES_AVX2
    if (has_avx2()) {
        if (batches.keep_text)
            play_batches_avx2<true>(batches, end);
        else
            play_batches_avx2<false>(batches, end);
    }
#else
    (void)batches;
    (void)end;
#endif
}

}  // namespace t2m
