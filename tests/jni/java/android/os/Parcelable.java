package android.os;

/** Stand-in: what an intent can carry as a parcel. */
public interface Parcelable {}
