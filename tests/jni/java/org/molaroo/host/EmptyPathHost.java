// A host that answers the capture path with an empty string.
package org.molaroo.host;

public class EmptyPathHost {
    public static String getCaptureImgPath() { return ""; }
}
