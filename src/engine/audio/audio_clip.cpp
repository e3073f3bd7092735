/*
 * Turns the bytes of a sound file into the clip format. DecodeAny picks a decoder by the leading
 * bytes, each decoder returns a Pcm in the file's own rate and channel count, and ToClipFormat
 * converts that to the clip's rate, channels and 16-bit samples. Failures inside travel as
 * DecodeError and end in AudioClip::Decode, which logs them and still returns a clip, so its
 * callers get an empty clip rather than a null pointer.
 */
#include "engine/audio/audio_clip.h"

#include <SDL.h>
#include <mpg123.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "engine/log.h"

// The library's predefined callback tables are unused statics here.
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

namespace engine {
namespace {

struct DecodeError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Samples as a decoder gives them.
struct Pcm {
  // Native byte order; the MP3 decoder relies on this default and fills in only the other fields.
  SDL_AudioFormat format = AUDIO_S16SYS;
  int channels = 0;
  int rate = 0;
  std::vector<uint8_t> bytes;
};

bool StartsWith(const std::string& bytes, std::string_view magic, size_t at = 0) {
  // The length test comes first because substr throws when its start lies past the end.
  return bytes.size() >= at + magic.size() && std::string_view(bytes).substr(at, magic.size()) == magic;
}

// Accepts a leading ID3 tag or a frame header, whose first 11 bits are all set: FF FB passes since
// FB & E0 is E0, while FF 1B gives 00 and fails.
bool LooksLikeMp3(const std::string& bytes) {
  if (StartsWith(bytes, "ID3")) return true;
  return bytes.size() >= 2 && uint8_t(bytes[0]) == 0xFF && (uint8_t(bytes[1]) & 0xE0) == 0xE0;
}

// SDL reads every WAV encoding it knows (PCM, float, ADPCM, ...).
Pcm DecodeWav(const std::string& bytes) {
  SDL_AudioSpec spec;
  Uint8* data = nullptr;
  Uint32 length = 0;
  // The argument 1 makes SDL close the memory stream itself, on failure too, so there is nothing
  // to release before the throw.
  if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1, &spec, &data, &length))
    throw DecodeError(SDL_GetError());
  Pcm pcm{spec.format, spec.channels, spec.freq, std::vector<uint8_t>(data, data + length)};
  SDL_FreeWAV(data);
  return pcm;
}

struct MemoryReader {
  const std::string& bytes;
  size_t at = 0;
};

// Follows fread: only whole items are copied and their number is returned. With 10 bytes left and
// items of 4, it copies 8 and returns 2; at the end it returns 0, which the decoder takes as end
// of file.
size_t ReadMemory(void* out, size_t size, size_t count, void* source) {
  auto& reader = *static_cast<MemoryReader*>(source);
  const size_t n = std::min(size * count, reader.bytes.size() - reader.at) / size;
  std::memcpy(out, reader.bytes.data() + reader.at, n * size);
  reader.at += n * size;
  return n;
}

Pcm DecodeOgg(const std::string& bytes) {
  MemoryReader reader{bytes};
  OggVorbis_File file;
  // Without seek and tell callbacks the stream is read once, front to back.
  if (ov_open_callbacks(&reader, &file, nullptr, 0, ov_callbacks{ReadMemory, nullptr, nullptr, nullptr}) < 0)
    throw DecodeError("not an Ogg Vorbis stream");
  const vorbis_info* info = ov_info(&file, -1);
  Pcm pcm{AUDIO_S16SYS, info->channels, int(info->rate), {}};
  char buffer[16384];
  int section = 0;
  for (long n;
       (n = ov_read(&file, buffer, sizeof buffer, SDL_BYTEORDER == SDL_BIG_ENDIAN, 2, 1, &section)) != 0;) {
    if (n == OV_HOLE) continue;  // a gap in the data; what follows still plays
    if (n < 0) {
      ov_clear(&file);
      throw DecodeError("damaged Ogg Vorbis data");
    }
    pcm.bytes.insert(pcm.bytes.end(), buffer, buffer + n);
  }
  ov_clear(&file);
  return pcm;
}

Pcm DecodeMp3(const std::string& bytes) {
  // A static local, so the library is initialised once and the result is remembered for later
  // clips.
  static const int initialised = mpg123_init();
  if (initialised != MPG123_OK) throw DecodeError("the MP3 decoder did not start");
  std::unique_ptr<mpg123_handle, decltype(&mpg123_delete)> handle(mpg123_new(nullptr, nullptr),
                                                                  mpg123_delete);
  if (!handle) throw DecodeError("the MP3 decoder did not start");
  mpg123_handle* mh = handle.get();
  mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
  // 16-bit output at the file's own rate; the clip conversion resamples.
  const long* rates = nullptr;
  size_t rateCount = 0;
  mpg123_rates(&rates, &rateCount);
  // Clears the accepted formats first, so that the loop below leaves 16-bit output as the only
  // choice.
  mpg123_format_none(mh);
  for (size_t i = 0; i < rateCount; ++i)
    mpg123_format(mh, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
  mpg123_open_feed(mh);
  mpg123_feed(mh, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  Pcm pcm;
  unsigned char buffer[16384];
  for (;;) {
    size_t n = 0;
    const int result = mpg123_read(mh, buffer, sizeof buffer, &n);
    // Bytes are kept before the result is looked at, because a read that ends the loop can still
    // deliver the last samples.
    pcm.bytes.insert(pcm.bytes.end(), buffer, buffer + n);
    // Reported before the first audio, which is how the rate and channel count get known. If no
    // frame is found the rate stays 0, and that is the test after the loop.
    if (result == MPG123_NEW_FORMAT) {
      long rate = 0;
      int encoding = 0;
      mpg123_getformat(mh, &rate, &pcm.channels, &encoding);
      pcm.rate = int(rate);
    } else if (result != MPG123_OK) {
      break;  // all fed data is used up, or the rest is not audio
    }
  }
  if (pcm.rate == 0) throw DecodeError("no MPEG audio frames");
  return pcm;
}

std::vector<int16_t> ToClipFormat(Pcm pcm) {
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, pcm.format, Uint8(pcm.channels), pcm.rate, AUDIO_S16SYS, AudioClip::kChannels,
                        AudioClip::kRate) < 0)
    throw DecodeError(SDL_GetError());
  // Bytes in one sample across all channels: 16-bit stereo gives 16 / 8 * 2 = 4. The length is cut
  // to whole frames, so 1023 bytes become 1020.
  const size_t frame = SDL_AUDIO_BITSIZE(pcm.format) / 8 * size_t(pcm.channels);
  cvt.len = int(pcm.bytes.size() / frame * frame);
  // SDL converts in place, so the buffer must have room for the largest intermediate size, len
  // times len_mult.
  pcm.bytes.resize(size_t(cvt.len) * size_t(cvt.len_mult));
  cvt.buf = pcm.bytes.data();
  if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) throw DecodeError(SDL_GetError());
  // len_cvt is filled in by the conversion; when none was needed, the input length is the result.
  const size_t converted = cvt.needed ? size_t(cvt.len_cvt) : size_t(cvt.len);
  std::vector<int16_t> samples(converted / sizeof(int16_t));
  std::memcpy(samples.data(), pcm.bytes.data(), samples.size() * sizeof(int16_t));
  return samples;
}

// The MP3 test is the loosest, so it comes after the two formats with a fixed signature.
Pcm DecodeAny(const std::string& bytes) {
  if (StartsWith(bytes, "RIFF") && StartsWith(bytes, "WAVE", 8)) return DecodeWav(bytes);
  if (StartsWith(bytes, "OggS")) return DecodeOgg(bytes);
  if (LooksLikeMp3(bytes)) return DecodeMp3(bytes);
  throw DecodeError("not a WAV, Ogg Vorbis or MP3 file");
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Decode(const std::string& bytes, const std::string& name) {
  std::vector<int16_t> samples;
  try {
    // A throw from either step leaves samples empty, which becomes the silent clip returned below.
    samples = ToClipFormat(DecodeAny(bytes));
    if (samples.empty()) throw DecodeError("it has no samples");
  } catch (const DecodeError& e) {
    Log::Warning("Could not decode the sound " + name + ": " + e.what());
  }
  return std::make_shared<AudioClip>(std::move(samples));
}

}  // namespace engine
