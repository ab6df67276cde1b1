/*
 * Turns nine-band spectra into RGB and keeps one converted colour per metal.
 * BuildColourMatchingTables must succeed first: it expands the 5 nm observer table to 1 nm,
 * derives the scale g_k from it, and then runs each metal through SpectrumToRgb. The tables live
 * on the heap in g_match until freed, while the metal colours sit in static storage and outlast
 * them.
 */
#include "colour_matching.h"

#include "lustre_state.h"
#include "platform/system.h"

namespace {

// Band centres in nm. They must rise strictly and stay within 380 to 780, because SpreadBands
// divides by their gaps and uses them as sample positions.
const int kBandWavelength[kBandCount] = {405, 450, 490, 525, 570, 615, 665, 675, 740};
const double kIlluminant[kBandCount] = {0.871, 1.17, 1.088, 1.062, 0.963, 0.886, 0.812, 0.803, 0.751};
// Rows are picked by style - GOLD, so their order has to follow the numbering of the metal styles.
const double kReflectance[3][kBandCount] = {
    {0.36975, 0.35925, 0.3705, 0.6015, 0.835, 0.85625, 0.87725, 0.88175, 0.9002},     // GOLD
    {0.875, 0.913, 0.935, 0.9516, 0.964, 0.97, 0.97, 0.97, 0.97},                     // SILVER
    {0.085625, 0.12875, 0.18875, 0.2425, 0.4125, 0.65625, 0.72875, 0.73625, 0.755},  // COPPER
};
// One row for each of red, green and blue, multiplied with x, y, z in that order.
const double kXyzToRgb[3][3] = {
    {2.050733032, -0.5758443565, -0.3447671669},
    {-1.0356966, 1.9394687, 0.0421448},
    {0.00120298, -0.16420677, 1.06884775},
};

// CIE 1931 2-degree standard observer: wavelength, x, y, z at 5 nm.
const double kObserver[81][4] = {
    {380, 0.0014, 0.0000, 0.0065},
    {385, 0.0022, 0.0001, 0.0106},
    {390, 0.0042, 0.0001, 0.0201},
    {395, 0.0077, 0.0002, 0.0362},
    {400, 0.0143, 0.0004, 0.0679},
    {405, 0.0232, 0.0006, 0.1102},
    {410, 0.0435, 0.0012, 0.2074},
    {415, 0.0776, 0.0022, 0.3713},
    {420, 0.1344, 0.0040, 0.6456},
    {425, 0.2148, 0.0073, 1.0391},
    {430, 0.2839, 0.0116, 1.3856},
    {435, 0.3285, 0.0168, 1.6230},
    {440, 0.3483, 0.0230, 1.7471},
    {445, 0.3481, 0.0298, 1.7826},
    {450, 0.3362, 0.0380, 1.7721},
    {455, 0.3187, 0.0480, 1.7441},
    {460, 0.2908, 0.0600, 1.6692},
    {465, 0.2511, 0.0739, 1.5281},
    {470, 0.1954, 0.0910, 1.2876},
    {475, 0.1421, 0.1126, 1.0419},
    {480, 0.0956, 0.1390, 0.8130},
    {485, 0.0580, 0.1693, 0.6162},
    {490, 0.0320, 0.2080, 0.4652},
    {495, 0.0147, 0.2586, 0.3533},
    {500, 0.0049, 0.3230, 0.2720},
    {505, 0.0024, 0.4073, 0.2123},
    {510, 0.0093, 0.5030, 0.1582},
    {515, 0.0291, 0.6082, 0.1117},
    {520, 0.0633, 0.7100, 0.0783},
    {525, 0.1096, 0.7932, 0.0573},
    {530, 0.1655, 0.8620, 0.0422},
    {535, 0.2258, 0.9149, 0.0298},
    {540, 0.2904, 0.9540, 0.0203},
    {545, 0.3597, 0.9803, 0.0134},
    {550, 0.4335, 0.9950, 0.0088},
    {555, 0.5121, 1.0000, 0.0058},
    {560, 0.5945, 0.9950, 0.0039},
    {565, 0.6784, 0.9786, 0.0028},
    {570, 0.7621, 0.9520, 0.0021},
    {575, 0.8425, 0.9154, 0.0018},
    {580, 0.9163, 0.8700, 0.0017},
    {585, 0.9786, 0.8163, 0.0014},
    {590, 1.0263, 0.7570, 0.0011},
    {595, 1.0567, 0.6949, 0.0010},
    {600, 1.0622, 0.6310, 0.0008},
    {605, 1.0456, 0.5668, 0.0006},
    {610, 1.0026, 0.5030, 0.0003},
    {615, 0.9384, 0.4412, 0.0002},
    {620, 0.8545, 0.3810, 0.0002},
    {625, 0.7514, 0.3210, 0.0001},
    {630, 0.6424, 0.2650, 0.0001},
    {635, 0.5419, 0.2170, 0.0000},
    {640, 0.4479, 0.1750, 0.0000},
    {645, 0.3608, 0.1382, 0.0000},
    {650, 0.2835, 0.1070, 0.0000},
    {655, 0.2187, 0.0816, 0.0000},
    {660, 0.1649, 0.0610, 0.0000},
    {665, 0.1212, 0.0446, 0.0000},
    {670, 0.0874, 0.0320, 0.0000},
    {675, 0.0636, 0.0232, 0.0000},
    {680, 0.0468, 0.0170, 0.0000},
    {685, 0.0329, 0.0119, 0.0000},
    {690, 0.0227, 0.0082, 0.0000},
    {695, 0.0158, 0.0057, 0.0000},
    {700, 0.0114, 0.0041, 0.0000},
    {705, 0.0081, 0.0029, 0.0000},
    {710, 0.0058, 0.0021, 0.0000},
    {715, 0.0041, 0.0015, 0.0000},
    {720, 0.0029, 0.0010, 0.0000},
    {725, 0.0020, 0.0007, 0.0000},
    {730, 0.0014, 0.0005, 0.0000},
    {735, 0.0010, 0.0004, 0.0000},
    {740, 0.0007, 0.0002, 0.0000},
    {745, 0.0005, 0.0002, 0.0000},
    {750, 0.0003, 0.0001, 0.0000},
    {755, 0.0002, 0.0001, 0.0000},
    {760, 0.0002, 0.0001, 0.0000},
    {765, 0.0001, 0.0000, 0.0000},
    {770, 0.0001, 0.0000, 0.0000},
    {775, 0.0001, 0.0000, 0.0000},
    {780, 0.0000, 0.0000, 0.0000},};

double* g_match[3];  // x, y, z at 1 nm
// Reciprocal of the summed y curve, which gives a spectrum of 1 at every sample a y of 1.
double g_k;
double g_metalRgb[3][3];

// Fills all 401 samples by straight lines between neighbouring bands, holding the first and last
// values flat beyond the ends. At 420 nm, between 405 and 450, a sample is a third of the way from
// band 0 to band 1.
void SpreadBands(const double bands[kBandCount], double samples[kSampleCount]) {
  for (int nm = 380; nm < kBandWavelength[0]; ++nm) samples[nm - 380] = bands[0];
  for (int j = 0; j + 1 < kBandCount; ++j) {
    const int w0 = kBandWavelength[j], w1 = kBandWavelength[j + 1];
    for (int nm = w0; nm < w1; ++nm)
      samples[nm - 380] = bands[j] + (nm - w0) * (bands[j + 1] - bands[j]) / (w1 - w0);
  }
  for (int nm = kBandWavelength[kBandCount - 1]; nm <= 780; ++nm) samples[nm - 380] = bands[kBandCount - 1];
}

}  // namespace

// Starts by freeing, so a repeated call does not leak. If one allocation fails, the tables already
// made are released too, and ColourMatchingReady stays false.
bool BuildColourMatchingTables() {
  FreeColourMatchingTables();
  for (double*& table : g_match) {
    table = static_cast<double*>(HeapAlloc(GetProcessHeap(), 0, kSampleCount * sizeof(double)));
    if (!table) {
      FreeColourMatchingTables();
      return false;
    }
  }
  for (int c = 0; c < 3; ++c) {
    for (int r = 0; r < 80; ++r) {
      // A fifth of the rise to the next row gives the 1 nm step. For y from 550 nm (0.9950) to 555
      // nm (1.0000) it is 0.001, filling samples 170 to 174.
      const double step = 0.2 * (kObserver[r + 1][c + 1] - kObserver[r][c + 1]);
      double value = kObserver[r][c + 1];
      for (int m = 0; m < 5; ++m, value += step) g_match[c][5 * r + m] = value;
    }
    // The 80 intervals fill samples 0 to 399; the closing 780 nm value has no following row and is
    // set by itself.
    g_match[c][400] = kObserver[80][c + 1];
  }
  double sum = 0;
  for (int i = 0; i < kSampleCount; ++i) sum += g_match[1][i];
  // Has to precede the metal loop, because SpectrumToRgb multiplies by g_k.
  g_k = 1.0 / sum;
  for (int m = 0; m < 3; ++m) {
    double bands[kBandCount], rgb[4];
    // Reflected power is reflectance times illuminant, band by band: GOLD at 405 nm gives 0.36975
    // * 0.871, about 0.322.
    for (int j = 0; j < kBandCount; ++j) bands[j] = kReflectance[m][j] * kIlluminant[j];
    SpectrumToRgb(bands, rgb);
    for (int c = 0; c < 3; ++c) g_metalRgb[m][c] = rgb[c];
  }
  return true;
}

// Nulling each pointer allows repeated calls and makes ColourMatchingReady false.
void FreeColourMatchingTables() {
  for (double*& table : g_match) {
    if (table) HeapFree(GetProcessHeap(), 0, table);
    table = nullptr;
  }
}

bool ColourMatchingReady() { return g_match[0] && g_match[1] && g_match[2]; }

// Both arrays must hold kSampleCount values. The plain sum serves as the integral, since samples
// are 1 nm apart.
double SpectrumDot(const double* a, const double* b) {
  double sum = 0;
  for (int m = 0; m < kSampleCount; ++m) sum += a[m] * b[m];
  return sum;
}

// Without tables the result is black, with rgb[3] still 1. Otherwise the values are not clamped,
// so a strongly coloured spectrum can give a channel below 0 or above 1.
void SpectrumToRgb(const double bands[kBandCount], double rgb[4]) {
  rgb[0] = rgb[1] = rgb[2] = 0;
  rgb[3] = 1.0;
  if (!ColourMatchingReady()) return;
  double samples[kSampleCount];
  SpreadBands(bands, samples);
  const double xyz[3] = {SpectrumDot(samples, g_match[0]) * g_k, SpectrumDot(samples, g_match[1]) * g_k,
                         SpectrumDot(samples, g_match[2]) * g_k};
  for (int c = 0; c < 3; ++c) rgb[c] = kXyzToRgb[c][0] * xyz[0] + kXyzToRgb[c][1] * xyz[1] + kXyzToRgb[c][2] * xyz[2];
}

// A style that is not a metal gets the GOLD row. The pointer leads to shared storage that the next
// build rewrites, and it holds zeros before the first one.
const double* MetalBaseRgb(int style) { return g_metalRgb[IsMetal(style) ? style - GOLD : 0]; }

// Works from the constant tables alone, so it needs no build. band must be 0 to 8, which is not
// checked here.
double MetalBand(int style, int band) { return kReflectance[IsMetal(style) ? style - GOLD : 0][band] * kIlluminant[band]; }
