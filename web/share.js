// The page's sharing, called from the share backend: the browser's share sheet when it takes files,
// else the picture downloads and the text goes on the clipboard.
mergeInto(LibraryManager.library, {
  kombrix_web_share: function(filePtr, titlePtr, textPtr) {
    var path = UTF8ToString(filePtr), title = UTF8ToString(titlePtr), text = UTF8ToString(textPtr);
    var file = null;
    if (path) {
      try {
        var bytes = FS.readFile(path);
        file = new File([bytes], path.split("/").pop(), {type: "image/png"});
      } catch (e) {
        console.error("kombrix: cannot read the screenshot to share");
      }
    }
    var fallback = function() {
      if (file) {
        var link = document.createElement("a");
        link.href = URL.createObjectURL(file);
        link.download = file.name;
        document.body.appendChild(link);
        link.click();
        link.remove();
        setTimeout(function() { URL.revokeObjectURL(link.href); }, 60000);
      }
      if (navigator.clipboard && navigator.clipboard.writeText) {
        navigator.clipboard.writeText(text).catch(function() {
          console.error("kombrix: cannot put the share text on the clipboard");
        });
      }
    };
    var data = {title: title, text: text};
    if (file) data.files = [file];
    if (navigator.share && (!navigator.canShare || navigator.canShare(data))) {
      // A person closing the sheet is an answer, not a fault; any other refusal falls back.
      navigator.share(data).catch(function(e) { if (!e || e.name !== "AbortError") fallback(); });
    } else {
      fallback();
    }
  },
  kombrix_web_open_url: function(urlPtr) {
    var url = UTF8ToString(urlPtr);
    if (!/^https?:\/\//i.test(url)) return 0;
    // With noopener the browser returns null even when the tab opened; only an exception means no.
    try {
      window.open(url, "_blank", "noopener");
      return 1;
    } catch (e) {
      return 0;
    }
  },
});
