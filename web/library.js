// Replaces Emscripten's own pixel ratio query, which SDL sizes the canvas by: the device's ratio, capped at
// Module.maxPixelRatio (default 2). A phone at 3 then draws 2.25 times fewer pixels per frame and still looks
// sharp; the game maps pointers by the ratio actually used.
mergeInto(LibraryManager.library, {
  emscripten_get_device_pixel_ratio: function () {
    var ratio = (typeof window !== 'undefined' && window.devicePixelRatio) || 1.0;
    var cap = Module['maxPixelRatio'] || 2;
    return Math.min(ratio, cap);
  },
});
