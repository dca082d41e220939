// The word file beside the page, text2macro.words, which cuts Thai, Lao,
// Khmer and Burmese into words: fetched the first time it is asked for (1.3
// MB) and handed to the core of the module that asks. The loader resolves
// to true once that core has it; to false where it cannot be had, and then
// it is fetched again the next time it is asked for.
export function wordFileLoader(useWordFile, url) {
  let loading = null;
  return () => {
    loading ??= fetch(url)
      .then((response) => (response.ok ? response.arrayBuffer() : Promise.reject(new Error(`HTTP ${response.status}`))))
      .then((bytes) => useWordFile(new Uint8Array(bytes)) === null)
      .catch(() => false)
      .then((loaded) => {
        if (!loaded) loading = null;
        return loaded;
      });
    return loading;
  };
}
