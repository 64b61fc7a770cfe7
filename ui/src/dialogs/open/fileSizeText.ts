// A file's size beside a limit, both in MB: with as many decimals as it
// takes for the two to read differently (one byte over 20 MB is not "20.0").

const MEGABYTE = 1024 * 1024;
const MAX_DECIMALS = 7;

/** The size and the limit as MB texts, one decimal at the least. */
export function sizeAgainstLimit(bytes: number, limitBytes: number): { n: string; m: string } {
  for (let decimals = 1; ; decimals++) {
    const n = (bytes / MEGABYTE).toFixed(decimals);
    const m = (limitBytes / MEGABYTE).toFixed(decimals);
    if (n !== m || bytes === limitBytes || decimals === MAX_DECIMALS) return { n, m };
  }
}
