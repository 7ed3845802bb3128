// Under Node the store's save never completes by itself: the test completes it, as the browser would later.
Module["preRun"] = [function() { FS.syncfs = function() {}; }];
